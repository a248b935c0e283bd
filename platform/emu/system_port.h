#pragma once

#include <cstdint>

#include "port_bus.h"

namespace emu {

// Port 61h: bit 0 gates timer channel 2, bit 1 connects its output to the
// speaker. The other bits read back as written.
class SystemPort : public PortDevice {
 public:
  uint8_t in8(uint16_t) override { return value_; }
  void out8(uint16_t, uint8_t value) override { value_ = value; }
  bool timer2Gate() const { return value_ & 0x01; }
  bool speakerData() const { return value_ & 0x02; }

 private:
  uint8_t value_ = 0;
};

}  // namespace emu
