#include <gtest/gtest.h>

#include "window/button_repeat.h"

namespace {

using host::ButtonRepeat;

struct RepeatCase {
  uint16_t held;
  uint32_t framesSincePress;
  ButtonRepeat repeat;
  uint16_t shown;
};

// Like a key: the frame of the press, then nothing until 28 frames (0.4 s)
// have passed, then the button as held. WhileHeld: the button as it is.
TEST(ButtonRepeat, APressActsOnceAndRepeatsAfterADelay) {
  for (RepeatCase c : {RepeatCase{1, 0, ButtonRepeat::LikeAKey, 1}, RepeatCase{1, 1, ButtonRepeat::LikeAKey, 0},
                       RepeatCase{1, 8, ButtonRepeat::LikeAKey, 0}, RepeatCase{1, 21, ButtonRepeat::LikeAKey, 0},
                       RepeatCase{1, 27, ButtonRepeat::LikeAKey, 0}, RepeatCase{1, 28, ButtonRepeat::LikeAKey, 1},
                       RepeatCase{3, 90, ButtonRepeat::LikeAKey, 3}, RepeatCase{0, 0, ButtonRepeat::LikeAKey, 0},
                       RepeatCase{1, 8, ButtonRepeat::WhileHeld, 1}, RepeatCase{2, 1, ButtonRepeat::WhileHeld, 2},
                       RepeatCase{0, 5, ButtonRepeat::WhileHeld, 0}})
    EXPECT_EQ(host::ButtonsShown(c.held, c.framesSincePress, c.repeat), c.shown)
        << c.held << " held " << c.framesSincePress << " frames, "
        << (c.repeat == ButtonRepeat::LikeAKey ? "like a key" : "while held");
}

}  // namespace
