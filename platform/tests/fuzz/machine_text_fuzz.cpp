// --machine KEY=VALUE,... on any text: the profile is taken or refused with a
// reason, and every device value of a profile taken is read or refused by its
// device's own reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "devices/gus_install.h"
#include "emu/profile.h"
#include "fuzz_check.h"
#include "kit/kit_devices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  emu::Profile profile;
  if (!emu::applyProfileText(profile, text).empty()) return 0;
  fuzz::Require(profile.memoryKb >= emu::MinMemoryKb && profile.memoryKb <= emu::MaxMemoryKb);
  if (auto gus = emu::ParseGusPlacement(profile.device("gus", "any")))
    for (uint16_t base : gus->basePorts) fuzz::Require(base % 0x10 == 0);
  if (auto blaster = emu::ParseBlasterPorts(profile.device("sb", "any")))
    for (uint16_t base : *blaster) fuzz::Require(base % 0x10 == 0);
  emu::ParsePresence(profile.device("lpt", "any"));
  emu::ParsePresence(profile.device("speaker", "any"));
  return 0;
}
