#pragma once

#include <cstdint>

#include "pc/pc.h"

// A small program that exercises the whole PC: mode 13h with a palette, a
// moving pattern, the mouse pointer, and a 1000 Hz timer handler that passes
// every 55th call on to the BIOS. A click or closing the window ends it.
namespace demo {

struct DemoState {
  uint32_t timerCalls;
  uint16_t chainCountdown;
  pc::FarPointer savedTimer;
};

uint8_t DemoMain();
DemoState& Demo();

}  // namespace demo
