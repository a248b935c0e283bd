// --machine KEY=VALUE,... on any text: the profile is taken or refused with a
// reason, and in a profile taken every device's value is one its entry in the
// device table accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "devices/device_table.h"
#include "devices/profile_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  emu::Profile profile;
  if (!emu::ApplyProfileText(profile, text).empty()) return 0;
  fuzz::Require(profile.memoryKb >= emu::MinMemoryKb && profile.memoryKb <= emu::MaxMemoryKb);
  for (const emu::DeviceEntry& entry : emu::DeviceTable()) fuzz::Require(entry.accepts(profile.device(entry.key, "any")));
  return 0;
}
