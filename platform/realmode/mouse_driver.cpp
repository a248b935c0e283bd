// The mouse driver through INT 33h.
#include "pc/pc.h"

namespace pc::mouse {

namespace {

constexpr uint8_t MouseVector = 0x33;

}  // namespace

// Without a driver the vector may still be 0000:0000 on an early DOS, and a
// call through it would run the vector table as code.
uint16_t Reset() {
  FarPointer driver = GetVector(MouseVector);
  if (driver.segment == 0 && driver.offset == 0) return 0;
  uint16_t ax = 0;
  asm volatile("int $0x33" : "+a"(ax) : : "ebx", "memory");
  return ax;
}

State Read() {
  uint16_t ax = 3;
  State state;
  asm volatile("int $0x33"
               : "+a"(ax), "=b"(state.buttons), "=c"(state.x), "=d"(state.y)
               :
               : "memory");
  return state;
}

namespace {

// Functions 4, 7 and 8 take their two values in CX and DX.
void Call(uint16_t function, uint16_t cx, uint16_t dx) {
  asm volatile("int $0x33" : "+a"(function), "+c"(cx), "+d"(dx) : : "memory");
}

}  // namespace

void SetPosition(uint16_t x, uint16_t y) { Call(4, x, y); }
void SetHorizontalRange(uint16_t minimum, uint16_t maximum) { Call(7, minimum, maximum); }
void SetVerticalRange(uint16_t minimum, uint16_t maximum) { Call(8, minimum, maximum); }

}  // namespace pc::mouse
