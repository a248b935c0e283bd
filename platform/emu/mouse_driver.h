#pragma once

#include <cstdint>

namespace emu {

// The INT 33h driver: the position in screen pixels, kept inside its ranges.
// The host reports where its pointer moved to; the driver takes the move at
// its next read, so a set position holds until the mouse is moved.
class MouseDriver {
 public:
  explicit MouseDriver(bool installed) : installed_(installed) { videoModeChanged(3); }

  uint16_t reset();  // AX of function 0
  void read(uint16_t& buttons, uint16_t& x, uint16_t& y);
  void setPosition(uint16_t x, uint16_t y);
  void setHorizontalRange(uint16_t minimum, uint16_t maximum);
  void setVerticalRange(uint16_t minimum, uint16_t maximum);

  // Real drivers reset their ranges and centre the pointer on a mode change.
  void videoModeChanged(uint8_t mode);
  // The host pointer moved to this place, in screen pixels; it may lie
  // outside the screen.
  void hostMoved(int x, int y);
  // A press that is over before the program looks is still reported once, as
  // a quick tap on a modern touchpad would otherwise never be seen.
  void hostButtons(uint16_t buttons) {
    pressedSinceRead_ = uint16_t(pressedSinceRead_ | (buttons & ~buttons_));
    buttons_ = buttons;
  }

  bool installed() const { return installed_; }
  uint16_t minX() const { return minX_; }
  uint16_t maxX() const { return maxX_; }
  uint16_t minY() const { return minY_; }
  uint16_t maxY() const { return maxY_; }

 private:
  void fullScreenAndCentre();
  void clampPosition();

  bool installed_;
  uint16_t screenWidth_ = 640, screenHeight_ = 200;
  int x_ = 0, y_ = 0;
  uint16_t buttons_ = 0;
  uint16_t pressedSinceRead_ = 0;
  uint16_t minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  bool movePending_ = false;
  int moveX_ = 0, moveY_ = 0;
};

}  // namespace emu
