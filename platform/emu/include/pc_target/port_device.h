// What answers a range of ports on the emulated PC.
#pragma once

#include <cstdint>

namespace emu {

// A device answers the ports it was attached at, keyed by offset from the
// first port of its range. A word access is two byte accesses, low port
// first, unless the device has a real 16-bit data path.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t in8(uint16_t offset) = 0;
  virtual void out8(uint16_t offset, uint8_t value) = 0;
  virtual uint16_t in16(uint16_t offset);
  virtual void out16(uint16_t offset, uint16_t value);
};

}  // namespace emu
