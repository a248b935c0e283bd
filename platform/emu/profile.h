#pragma once

#include <cstdint>
#include <map>
#include <string>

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
  // Sound devices by their keys in the device table (devices/device_table.h),
  // with values it accepted. A key that is absent takes "any".
  std::map<std::string, std::string> devices;

  std::string device(const std::string& key, const std::string& fallback) const {
    auto it = devices.find(key);
    return it == devices.end() ? fallback : it->second;
  }
};

constexpr uint16_t MinMemoryKb = 64;
constexpr uint16_t MaxMemoryKb = 630;

}  // namespace emu
