// Volume ramps take the time their rate gives; pan shares the sound between
// the sides; the card is silent with its line output off or held in reset.
#include <gtest/gtest.h>

#include "gf1_test_card.h"

namespace gf1test {
namespace {

struct RampCase {
  uint16_t volume;       // 09h before the ramp
  uint8_t lower, upper;  // 07h, 08h
  uint8_t direction;     // 0Dh
  uint8_t rate;          // 06h
  uint32_t cardFrames;   // until the ramp stops on its bound
  uint16_t finalVolume;
};

class Gf1Ramp : public ::testing::TestWithParam<RampCase> {};

// Card frames made after `outputFrames` output frames at 20 voices.
uint32_t CardFramesAfter(uint32_t outputFrames) { return outputFrames * 617400ull / (20 * 48000); }

TEST_P(Gf1Ramp, StopsOnItsBoundAfterTheStepsItsRateGives) {
  const RampCase& c = GetParam();
  TestCard card;
  card.powerUp();
  card.selectVoice(0);
  card.write16(0x09, c.volume);
  card.write8(0x06, c.rate);
  card.write16(0x07, uint16_t(c.lower << 8));
  card.write16(0x08, uint16_t(c.upper << 8));
  card.write8(0x0D, c.direction);
  uint32_t outputFrames = 0;
  while (card.card.voice(0).ramping() && outputFrames < 48000) {
    card.render(1);
    ++outputFrames;
  }
  // The ramp stopped during the last card frame made.
  EXPECT_EQ(CardFramesAfter(outputFrames), c.cardFrames);
  EXPECT_EQ(CardFramesAfter(outputFrames - 1), c.cardFrames - 1);
  EXPECT_EQ(card.card.voice(0).volume, c.finalVolume);
  EXPECT_EQ(card.read8(0x8D) & 0x01, 0x01);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Gf1Ramp,
    ::testing::Values(
        // 4E2h up to D50h in steps of 63: 35 frames, 1.134 ms.
        RampCase{0x4E20, 0x4E, 0xD5, 0x00, 0x3F, 35, 0xD500},
        // D55h down to 4E0h: 35 frames.
        RampCase{0xD550, 0x4E, 0xD5, 0x40, 0x3F, 35, 0x4E00},
        // Up to the loudest table value, DF0h: 37 frames.
        RampCase{0x4E20, 0x4E, 0xDF, 0x00, 0x3F, 37, 0xDF00},
        // Step 63 every 8 frames: the 35th step comes on frame 34 x 8.
        RampCase{0x4E20, 0x4E, 0xD5, 0x00, 0x7F, 34 * 8 + 1, 0xD500},
        // Step 1 every frame: 100h units.
        RampCase{0x8000, 0x70, 0x90, 0x00, 0x01, 256, 0x9000}));

struct PanCase {
  uint8_t pan;
  double left, right;  // shares of the full level
};

class Gf1Pan : public ::testing::TestWithParam<PanCase> {};

TEST_P(Gf1Pan, SplitsTheLevelBetweenLeftAndRight) {
  const PanCase& c = GetParam();
  TestCard card;
  card.fill(0, 101, 100);
  card.powerUp();
  card.play(0, 0, 100, 0x08, 1024, 0xF000, c.pan);
  std::vector<int32_t> mix = card.render(200);
  // 100 x 256 at gain 1/2.
  const double full = 12800;
  EXPECT_NEAR(mix[2 * 150], full * c.left, 4);
  EXPECT_NEAR(mix[2 * 150 + 1], full * c.right, 4);
}

INSTANTIATE_TEST_SUITE_P(Positions, Gf1Pan,
                         ::testing::Values(PanCase{0, 1.0, 0.0}, PanCase{15, 0.0, 1.0},
                                           PanCase{6, 0.7746, 0.6325}, PanCase{9, 0.6325, 0.7746},
                                           PanCase{7, 0.7303, 0.6831}));

enum class Switch { LineOutputOff, ResetHeld, ConverterOff };

class Gf1Silence : public ::testing::TestWithParam<Switch> {};

TEST_P(Gf1Silence, NothingComesOut) {
  TestCard card;
  card.fill(0, 1001, 100);
  card.powerUp();
  card.play(0, 0, 1000, 0x08, 1024);
  ASSERT_NE(card.render(100)[2 * 99], 0);
  switch (GetParam()) {
    case Switch::LineOutputOff: card.bus.out8(Base, 0x03); break;
    case Switch::ResetHeld: card.write8(0x4C, 0x00); break;
    case Switch::ConverterOff: card.write8(0x4C, 0x01); break;
  }
  uint32_t before = card.card.voice(0).position;
  card.render(SettleFrames);  // the sound before the switch, through the filter
  for (int32_t value : card.render(4800)) ASSERT_EQ(value, 0);
  uint32_t after = card.card.voice(0).position;
  // With the line output off the voice goes on; without the converter it
  // stands still; a reset stops it.
  switch (GetParam()) {
    case Switch::LineOutputOff: EXPECT_NE(after, before); break;
    case Switch::ConverterOff: EXPECT_EQ(after, before); break;
    case Switch::ResetHeld: EXPECT_FALSE(card.card.voice(0).playing()); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, Gf1Silence,
                         ::testing::Values(Switch::LineOutputOff, Switch::ResetHeld,
                                           Switch::ConverterOff));

TEST(Gf1Power, ComesUpSilentUntilTakenOutOfResetAndSwitchedOn) {
  TestCard card;
  card.fill(0, 1001, 100);
  card.play(0, 0, 1000, 0x08, 1024);
  for (int32_t value : card.render(480)) ASSERT_EQ(value, 0);
  card.write8(0x4C, 0x07);
  for (int32_t value : card.render(480)) ASSERT_EQ(value, 0);  // line output still off
  card.bus.out8(Base, 0x01);
  EXPECT_NE(card.render(480)[2 * 479], 0);
}

}  // namespace
}  // namespace gf1test
