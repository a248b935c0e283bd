/*
 * Turns data bytes written to a parallel port into two held output levels, which render adds to
 * the mix.
 */
#include "lpt_dac.h"

#include "dac_level.h"

namespace emu {

void LptDac::reset() {
  data_ = Midpoint;
  control_ = ControlAtPowerOn;
  left_ = right_ = Midpoint;
  setAtRest(true);
}

uint8_t LptDac::in8(uint16_t offset) {
  switch (offset) {
    case DataOffset:
      return data_;
    case StatusOffset:
      return StatusIdle;
    default:
      return control_;
  }
}

void LptDac::out8(uint16_t offset, uint8_t value) {
  if (offset == StatusOffset) return;
  if (offset == ControlOffset) {
    // Changes no latch by itself: the select bits count at the next data write, so a program sets
    // them first.
    control_ = value;
    return;
  }
  data_ = value;
  bool toLeft = control_ & SelectLeft;
  bool toRight = control_ & SelectRight;
  if (!toLeft && !toRight) toLeft = toRight = true;
  if (toLeft) left_ = value;
  if (toRight) right_ = value;
  setAtRest(left_ == Midpoint && right_ == Midpoint);
}

void LptDac::render(int32_t* mix, size_t frames) {
  AddHeldLevels(mix, frames, left_, right_);
}

}  // namespace emu
