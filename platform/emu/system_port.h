#pragma once

#include <cstdint>
#include <functional>

#include "port_bus.h"

namespace emu {

// Port 61h: bit 0 gates timer channel 2, bit 1 connects its output to the
// speaker. The other bits read back as written.
class SystemPort : public PortDevice {
 public:
  uint8_t in8(uint16_t) override { return value_; }
  void out8(uint16_t, uint8_t value) override {
    value_ = value;
    if (onWrite_) onWrite_();
  }
  bool timer2Gate() const { return value_ & 0x01; }
  bool speakerData() const { return value_ & 0x02; }
  // Runs after every write: the speaker wakes from rest.
  void setOnWrite(std::function<void()> onWrite) { onWrite_ = std::move(onWrite); }

 private:
  uint8_t value_ = 0;
  std::function<void()> onWrite_;
};

}  // namespace emu
