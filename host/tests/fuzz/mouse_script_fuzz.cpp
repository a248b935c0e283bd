// The headless front end's mouse script parser on any text: it takes the
// script or names the line it refuses, and keeps only what it took.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "headless/headless_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::map<uint32_t, std::tuple<int, int, uint16_t>> entries;
  std::string error = host::ParseMouseScript(text, entries);
  fuzz::Require(error.empty() || error.rfind("line ", 0) == 0);
  return 0;
}
