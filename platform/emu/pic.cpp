#include "pic.h"

namespace emu {

void Pic::reset() {
  requests_ = inService_ = 0;
  mask_ = 0;
  vectorBase_ = 8;
  autoEoi_ = false;
  readInService_ = false;
  initStep_ = 0;
}

uint8_t Pic::in8(uint16_t offset) {
  if (offset == 1) return mask_;
  return readInService_ ? inService_ : requests_;
}

// An end of interrupt with nothing waiting, as at every timer interrupt,
// lets nothing through.
void Pic::out8(uint16_t offset, uint8_t value) {
  write(offset, value);
  if (changed_ && pending() >= 0) changed_();
}

void Pic::write(uint16_t offset, uint8_t value) {
  if (offset == 0) {
    if (value & 0x10) {  // ICW1 starts initialisation and clears the mask
      initStep_ = 2;
      expectIcw3_ = !(value & 0x02);
      expectIcw4_ = value & 0x01;
      mask_ = 0;
      inService_ = 0;
      autoEoi_ = false;
      readInService_ = false;
    } else if ((value & 0x18) == 0x08) {  // OCW3
      if (value & 0x02) readInService_ = value & 0x01;
    } else if ((value & 0xE0) == 0x20) {  // non-specific EOI: highest priority in service
      for (int line = 0; line < 8; ++line)
        if (inService_ & (1u << line)) {
          inService_ &= uint8_t(~(1u << line));
          break;
        }
    } else if ((value & 0xE0) == 0x60) {  // specific EOI
      inService_ &= uint8_t(~(1u << (value & 7)));
    }
    return;
  }
  switch (initStep_) {
    case 2:
      vectorBase_ = value & 0xF8;
      initStep_ = expectIcw3_ ? 3 : (expectIcw4_ ? 4 : 0);
      return;
    case 3:
      initStep_ = expectIcw4_ ? 4 : 0;
      return;
    case 4:
      autoEoi_ = value & 0x02;
      initStep_ = 0;
      return;
    default:
      mask_ = value;  // OCW1
  }
}

}  // namespace emu
