// The module builder on any source text: it builds a module or refuses with a
// SourceError, and what it builds reads back as a module.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "modsource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> module;
  try {
    module = modsource::BuildModule(source, "fuzz.modsrc");
  } catch (const modsource::SourceError&) {
    return 0;
  }
  modsource::ReadModule(module);
  fuzz::Require(!module.empty());
  return 0;
}
