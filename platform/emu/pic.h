#pragma once

#include <bit>
#include <cstdint>
#include <functional>

#include "port_bus.h"

namespace emu {

// The master 8259 interrupt controller at 20h/21h: request and in-service
// registers, the mask, non-specific end of interrupt, and the initialisation
// sequence with its automatic end of interrupt mode.
class Pic : public PortDevice {
 public:
  // `changed` runs when a write lets a waiting request through.
  explicit Pic(std::function<void()> changed = {}) : changed_(std::move(changed)) { reset(); }
  void reset();

  uint8_t in8(uint16_t offset) override;
  void out8(uint16_t offset, uint8_t value) override;

  // Asked at every interrupt, so inline.
  void raise(uint8_t line) { requests_ |= uint8_t(1u << line); }
  // The line the processor would be interrupted by now, or -1. Line 0 has
  // the highest priority: the lowest line either waiting or in service
  // decides, and one in service holds back itself and every line after.
  int pending() const {
    uint8_t either = uint8_t((requests_ & ~mask_) | inService_);
    if (either == 0) return -1;
    int line = std::countr_zero(either);
    return (inService_ >> line) & 1 ? -1 : line;
  }
  // The processor takes the interrupt: returns its vector number.
  uint8_t acknowledge(int line) {
    requests_ &= uint8_t(~(1u << line));
    if (!autoEoi_) inService_ |= uint8_t(1u << line);
    return uint8_t(vectorBase_ + line);
  }

  uint8_t mask() const { return mask_; }
  uint8_t inService() const { return inService_; }
  uint8_t vectorBase() const { return vectorBase_; }
  bool autoEndOfInterrupt() const { return autoEoi_; }

 private:
  void write(uint16_t offset, uint8_t value);

  std::function<void()> changed_;
  uint8_t requests_ = 0;
  uint8_t inService_ = 0;
  uint8_t mask_ = 0;
  uint8_t vectorBase_ = 8;
  bool autoEoi_ = false;
  bool readInService_ = false;
  // Initialisation words still expected after ICW1: 2, 3 (cascade), 4.
  int initStep_ = 0;
  bool expectIcw3_ = false;
  bool expectIcw4_ = false;
};

}  // namespace emu
