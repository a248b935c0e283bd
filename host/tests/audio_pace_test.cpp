#include <gtest/gtest.h>

#include "window/audio_pace.h"

namespace {

struct PaceCase {
  uint64_t asked, run, wall, ahead, expected;
};

// A device that asks in step with the wall clock gets all it asks for; one
// that asks faster gets the machine only up to its buffer ahead.
TEST(AudioPace, TheMachineStaysWithinTheBufferOfTheWallClock) {
  for (PaceCase c : {PaceCase{512, 0, 0, 2048, 512}, PaceCase{512, 1536, 0, 2048, 512},
                     PaceCase{512, 1800, 0, 2048, 248}, PaceCase{512, 2048, 0, 2048, 0},
                     PaceCase{512, 1000000, 48000, 2048, 0}, PaceCase{512, 48000, 48000, 2048, 512},
                     PaceCase{4096, 48000, 48000, 2048, 2048}})
    EXPECT_EQ(host::FramesToRun(c.asked, c.run, c.wall, c.ahead), c.expected)
        << c.asked << " asked, " << c.run << " run, " << c.wall << " on the wall clock";
}

}  // namespace
