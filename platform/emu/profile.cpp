/*
 * Turns text settings into machine choices. ApplyProfileText reads a comma-separated list of
 * key=value items into a Profile and returns an error text, empty on success. ParseCardBases turns
 * a card's address setting into the list of port bases it stands for.
 */
#include "profile.h"

#include <charconv>
#include <sstream>

namespace emu {

namespace {

bool ParseFlag(const std::string& value, bool& out) {
  if (value == "0" || value == "1") {
    out = value == "1";
    return true;
  }
  return false;
}

}  // namespace

// Items take effect from left to right, so a repeated key keeps its last value, and after an error
// the items before the bad one remain applied.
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
      // The whole value must be a number, so 600k fails, and the range check makes the narrowing
      // to 16 bits below lossless.
      if (error != std::errc() || end != value.data() + value.size() || kb < MinMemoryKb ||
          kb > MaxMemoryKb)
        return "memory must be a number of KB from " + std::to_string(MinMemoryKb) + " to " +
               std::to_string(MaxMemoryKb);
      profile.memoryKb = uint16_t(kb);
    } else if (key == "gus" || key == "lpt" || key == "sb" || key == "speaker") {
      profile.devices[key] = value;
    } else {
      return "unknown machine key '" + key + "'";
    }
  }
  return {};
}

std::optional<std::vector<uint16_t>> ParseCardBases(const std::string& text, uint16_t firstAny, uint16_t lastAny,
                                                    uint32_t highest) {
  std::vector<uint16_t> bases;
  // An empty list is a valid answer, no card; nullopt means the text was refused.
  if (text == "none") return bases;
  if (text == "any") {
    for (uint32_t base = firstAny; base <= lastAny; base += 0x10) bases.push_back(uint16_t(base));
    return bases;
  }
  uint32_t base = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), base, 16);
  // Hexadecimal without a prefix: 220 gives 220h, while 0x220 stops at the x and is refused, as is
  // 225, which is not a multiple of 10h.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || base > highest || base % 0x10 != 0)
    return std::nullopt;
  bases.push_back(uint16_t(base));
  return bases;
}

}  // namespace emu
