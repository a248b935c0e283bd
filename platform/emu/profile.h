#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace emu {

enum class CpuClass { Cpu8086, Cpu286, Cpu386 };

// What the emulated PC has. The default is a machine on which everything
// works; other profiles make each failure path real.
struct Profile {
  CpuClass cpu = CpuClass::Cpu386;
  bool v86 = false;         // DOS runs in virtual-8086 mode under a memory manager
  bool vga = true;
  bool mouse = true;        // a mouse driver is installed
  uint16_t memoryKb = 600;  // free conventional memory
  // Sound devices, each described by its own installer: "gus", "lpt", "sb",
  // "speaker". A key that is absent takes that device's default.
  std::map<std::string, std::string> devices;

  std::string device(const std::string& key, const std::string& fallback) const {
    auto it = devices.find(key);
    return it == devices.end() ? fallback : it->second;
  }
};

// Parses "key=value,key=value" over `profile`. Returns an empty string or the
// reason the text was refused.
std::string ApplyProfileText(Profile& profile, const std::string& text);

// Where a card sits, as its profile value says: "none" nowhere; "any" at every
// base from `firstAny` to `lastAny`, 10h apart; or one hexadecimal base, a
// multiple of 10h up to `highest`. Empty for a value it cannot read.
std::optional<std::vector<uint16_t>> ParseCardBases(const std::string& text, uint16_t firstAny, uint16_t lastAny,
                                                    uint32_t highest);

constexpr uint16_t MinMemoryKb = 64;
constexpr uint16_t MaxMemoryKb = 630;

}  // namespace emu
