/*
 * Checks how 16-bit samples become DAC bytes and how those bytes become timer counts for the
 * speaker. For each conversion, chosen values are pinned first, and a wider sweep then checks a
 * rule that has to hold across the range.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kit_core/device_output.h"

namespace {

struct DacCase {
  int16_t left;
  int16_t right;
  uint8_t leftValue;
  uint8_t monoValue;
};

TEST(DacValues, TopByteOffsetToUnsigned) {
  // 255 still gives 80h and 256 gives 81h, as only the top byte counts. 32767 with -32768 sums to
  // -1, and its mono value 7Fh shows that the half rounds down; rounding toward zero would give
  // 80h.
  for (DacCase c : {DacCase{0, 0, 0x80, 0x80}, DacCase{32767, 32767, 0xFF, 0xFF},
                    DacCase{-32768, -32768, 0x00, 0x00}, DacCase{255, 0, 0x80, 0x80},
                    DacCase{256, -256, 0x81, 0x80}, DacCase{-1, -1, 0x7F, 0x7F},
                    DacCase{32767, -32768, 0xFF, 0x7F}, DacCase{0x1234, 0x1234, 0x92, 0x92}}) {
    EXPECT_EQ(vmk::DacValue(c.left), c.leftValue) << c.left;
    EXPECT_EQ(vmk::MonoDacValue(c.left, c.right), c.monoValue) << c.left << " " << c.right;
  }
}

// A mono device is sent the DacValue of the mixer's MonoSample: the same
// byte as the mono value of the stereo frame, odd sums and the ends of the
// range included.
TEST(DacValues, MonoSampleGivesTheMonoValue) {
  for (int32_t left = -32768; left < 32768; left += 251)
    for (int32_t right = -32768; right < 32768; right += 241)
      for (int32_t nudge : {0, 1}) {
        // The nudge tries each pair with both an even and an odd sum.
        int16_t l = int16_t(left), r = int16_t(std::min<int32_t>(right + nudge, 32767));
        ASSERT_EQ(vmk::DacValue(vmk::MonoSample(l, r)), vmk::MonoDacValue(l, r)) << l << " " << r;
      }
  // The strides end at 32743 and 32543, so the top corner needs its own check.
  EXPECT_EQ(vmk::DacValue(vmk::MonoSample(32767, 32767)), 0xFF);
  EXPECT_EQ(vmk::DacValue(vmk::MonoSample(-32768, -32768)), 0x00);
}

struct SpeakerCase {
  uint8_t value;
  uint16_t divisor;
  uint8_t lowClocks;
};

TEST(SpeakerCounts, PulseWidthWithinThePeriod) {
  // A larger value gives a smaller count: 27, 14 and 1 at divisor 27. At 299 the count for zero
  // stops at 255, the most that a byte holds.
  for (SpeakerCase c : {SpeakerCase{0x00, 27, 27}, SpeakerCase{0x80, 27, 14}, SpeakerCase{0xFF, 27, 1},
                        SpeakerCase{0x00, 19, 19}, SpeakerCase{0xFF, 19, 1}, SpeakerCase{0x80, 299, 128},
                        SpeakerCase{0x00, 299, 255}, SpeakerCase{0xFF, 299, 1}})
    EXPECT_EQ(vmk::SpeakerCount(c.value, c.divisor), c.lowClocks)
        << int(c.value) << " at divisor " << c.divisor;
}

TEST(SpeakerCounts, NeverZeroWhichWouldMean65536) {
  for (uint16_t divisor : {19, 27, 34, 38, 43, 50, 60, 75, 100, 150, 299})
    for (int value = 0; value < 256; ++value) EXPECT_GE(vmk::SpeakerCount(uint8_t(value), divisor), 1);
}

}  // namespace
