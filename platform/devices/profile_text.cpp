/*
 * Reads comma-separated key=value items into a profile, one after another, and stops at the first
 * it refuses. Items before the refused one stay applied: cpu=286,vga=2 returns an error with the
 * CPU already changed. Once all items are read, the finished profile is checked for a Sound
 * Blaster lying over a parallel port.
 */
#include "devices/profile_text.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "devices/device_table.h"
#include "devices/lpt_dac.h"
#include "devices/sound_blaster.h"
#include "emu/machine.h"

namespace emu {

namespace {

bool ParseFlag(const std::string& value, bool& out) {
  if (value == "0" || value == "1") {
    out = value == "1";
    return true;
  }
  return false;
}

std::string Hex(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%Xh", value);
  return text;
}

// A Sound Blaster put over a parallel port's ports would answer in its place;
// the bases "any" gives stay clear of them.
std::string ParallelPortClash(const Profile& profile) {
  const std::string sb = profile.device("sb", "any");
  if (profile.device("lpt", "any") != "any" || sb == "any" || sb == "none") return {};
  // The zero limits concern only any, which has returned above. value() throws on text that is no
  // base, so sb must have passed its device's check before this.
  const uint16_t base = ParseCardBases(sb, 0, 0, 0xFFFF).value().front();
  // Two port ranges overlap when each starts before the other ends. With sb=270 the card takes
  // 270h to 27Fh and a parallel port at 278h ends before 27Bh: 27Bh > 270h and 278h < 280h, a
  // clash.
  for (uint16_t parallel : Machine::ParallelPorts)
    if (parallel + LptDac::PortCount > base && parallel < base + SoundBlaster::PortCount)
      return "sb=" + sb + " puts the Sound Blaster over the parallel port at " + Hex(parallel) +
             "; choose another base or lpt=none";
  return {};
}

}  // namespace

std::string ApplyProfileText(Profile& profile, const std::string& text) {
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    if (item.empty()) continue;
    auto equals = item.find('=');
    if (equals == std::string::npos) return "'" + item + "' is not key=value";
    std::string key = item.substr(0, equals);
    std::string value = item.substr(equals + 1);
    if (key == "cpu") {
      if (value == "8086") profile.cpu = CpuClass::Cpu8086;
      else if (value == "286") profile.cpu = CpuClass::Cpu286;
      else if (value == "386") profile.cpu = CpuClass::Cpu386;
      else return "cpu must be 8086, 286 or 386";
    } else if (key == "v86" || key == "vga" || key == "mouse") {
      bool flag;
      if (!ParseFlag(value, flag)) return key + " must be 0 or 1";
      (key == "v86" ? profile.v86 : key == "vga" ? profile.vga : profile.mouse) = flag;
    } else if (key == "memory") {
      unsigned kb = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), kb);
      // The whole value must be digits: 640K is refused because reading stops at the K.
      if (error != std::errc() || end != value.data() + value.size() || kb < MinMemoryKb ||
          kb > MaxMemoryKb)
        return "memory must be a number of KB from " + std::to_string(MinMemoryKb) + " to " +
               std::to_string(MaxMemoryKb);
      profile.memoryKb = uint16_t(kb);
    } else if (const DeviceEntry* device = FindDevice(key)) {
      if (!device->accepts(value)) return key + " must be " + device->values;
      profile.devices[key] = value;
    } else {
      return "unknown machine key '" + key + "'";
    }
  }
  // Checked last, so that sb=270,lpt=none passes in either order.
  return ParallelPortClash(profile);
}

}  // namespace emu
