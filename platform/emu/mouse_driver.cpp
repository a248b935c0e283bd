/*
 * Merges what the host reports with what the program sets into one pointer state. Host moves wait
 * in their own fields until read takes them, while setPosition and the range setters change the
 * position at once; both paths go through clampPosition.
 */
#include "mouse_driver.h"

#include <algorithm>

namespace emu {

uint16_t MouseDriver::reset() {
  if (!installed_) return 0;
  fullScreenAndCentre();
  return 0xFFFF;
}

void MouseDriver::fullScreenAndCentre() {
  minX_ = 0;
  maxX_ = uint16_t(screenWidth_ - 1);
  minY_ = 0;
  maxY_ = uint16_t(screenHeight_ - 1);
  x_ = screenWidth_ / 2;
  y_ = screenHeight_ / 2;
}

void MouseDriver::read(uint16_t& buttons, uint16_t& x, uint16_t& y) {
  if (!installed_) return;
  if (movePending_) {
    movePending_ = false;
    x_ = moveX_;
    y_ = moveY_;
    // Clamped to the ranges in force now, not those when the host reported the move.
    clampPosition();
  }
  // After hostButtons(1) and hostButtons(0) with no read between, this gives 1, and the next read
  // gives 0.
  buttons = uint16_t(buttons_ | pressedSinceRead_);
  pressedSinceRead_ = 0;
  x = uint16_t(x_);
  y = uint16_t(y_);
}

void MouseDriver::setPosition(uint16_t x, uint16_t y) {
  if (!installed_) return;
  x_ = x;
  y_ = y;
  clampPosition();
}

// A range given with minimum above maximum is taken the other way round, as
// drivers do.
void MouseDriver::setHorizontalRange(uint16_t minimum, uint16_t maximum) {
  if (!installed_) return;
  minX_ = std::min(minimum, maximum);
  maxX_ = std::max(minimum, maximum);
  clampPosition();
}

void MouseDriver::setVerticalRange(uint16_t minimum, uint16_t maximum) {
  if (!installed_) return;
  minY_ = std::min(minimum, maximum);
  maxY_ = std::max(minimum, maximum);
  clampPosition();
}

void MouseDriver::videoModeChanged(uint8_t mode) {
  // Mode 13h reports pixels; text mode 03h reports 8 units per character cell.
  screenWidth_ = mode == 0x13 ? 320 : 640;
  screenHeight_ = 200;
  fullScreenAndCentre();
}

void MouseDriver::hostMoved(int x, int y) {
  movePending_ = true;
  moveX_ = x;
  moveY_ = y;
}

void MouseDriver::clampPosition() {
  // std::clamp needs minimum <= maximum, which the range setters ensure by ordering their
  // arguments.
  x_ = std::clamp(x_, int(minX_), int(maxX_));
  y_ = std::clamp(y_, int(minY_), int(maxY_));
}

}  // namespace emu
