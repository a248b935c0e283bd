// The window's pointer buttons as the mouse driver is told them.
#pragma once

#include <cstdint>

namespace host {

// A program that acts on a held button acts again as soon as it is ready:
// the reader after a page's eight-frame reveal (114 ms), so a short click
// turns two pages. Like a key, a press acts once, and holding repeats only
// after RepeatDelayFrames; WhileHeld tells the driver the buttons as they are.
enum class ButtonRepeat : uint8_t { LikeAKey, WhileHeld };

constexpr uint32_t RepeatDelayFrames = 28;  // 0.4 s at 70 frames a second

// The buttons the driver reports while `held` is down, `framesSincePress`
// retraces after the last button went down.
constexpr uint16_t ButtonsShown(uint16_t held, uint32_t framesSincePress, ButtonRepeat repeat) {
  if (repeat == ButtonRepeat::WhileHeld) return held;
  return framesSincePress == 0 || framesSincePress >= RepeatDelayFrames ? held : 0;
}

}  // namespace host
