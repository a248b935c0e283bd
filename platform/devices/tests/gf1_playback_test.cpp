// A voice plays card memory at the rate its frequency register gives, stops at
// its end address or loops back to its loop start.
#include <gtest/gtest.h>

#include "gf1_test_card.h"

namespace gf1test {
namespace {

// 64-byte square wave periods from address 0.
void WriteSquareWave(TestCard& card, uint32_t bytes) {
  for (uint32_t i = 0; i < bytes; ++i) card.poke(i, (i % 64) < 32 ? 100 : -100);
}

size_t RisingCrossings(const std::vector<int32_t>& mix) {
  size_t count = 0;
  for (size_t i = 2; i < mix.size(); i += 2)
    if (mix[i - 2] < 0 && mix[i] >= 0) ++count;
  return count;
}

struct PitchCase {
  uint16_t frequency;
  uint8_t activeVoicesRegister;
  double expectedHz;  // frame rate x (frequency >> 1) / 512 bytes, 64 bytes a period
};

class Gf1Pitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(Gf1Pitch, SquareWavePlaysAtTheFrequencyRegistersRate) {
  const PitchCase& c = GetParam();
  TestCard card;
  WriteSquareWave(card, 64 * 64);
  card.powerUp(c.activeVoicesRegister);
  card.play(0, 0, 64 * 64, 0x08, c.frequency);
  card.render(SettleFrames);  // past the filter's ringing at the onset
  double hz = double(RisingCrossings(card.render(emu::OutputRateHz)));
  EXPECT_NEAR(hz, c.expectedHz, 1.0 + c.expectedHz * 0.002);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Gf1Pitch,
    ::testing::Values(PitchCase{1024, 0xD3, 30870.0 * 512 / 512 / 64},
                      PitchCase{1025, 0xD3, 30870.0 * 512 / 512 / 64},  // bit 0 does not count
                      PitchCase{276, 0xD3, 30870.0 * 138 / 512 / 64},   // period 428 at 20 voices
                      PitchCase{2048, 0xCD, 44100.0 * 1024 / 512 / 64},  // 14 voices
                      PitchCase{552, 0xDF, 19293.75 * 276 / 512 / 64}));  // 32 voices

TEST(Gf1Playback, OneShotVoiceStopsAtItsEndAddress) {
  TestCard card;
  card.fill(0, 1000, 100);
  card.powerUp();
  card.play(0, 0, 1000, 0x00, 1024);
  // 1000 bytes at one byte a frame last 1000 / 30870 s, 1555 output frames.
  std::vector<int32_t> mix = card.render(4800);
  const emu::Gf1Voice& voice = card.card.voice(0);
  EXPECT_TRUE(voice.control & emu::Gf1Stopped);
  EXPECT_EQ(voice.position, 1000u << 9);
  for (size_t frame = SettleFrames; frame < 1555; ++frame) ASSERT_GT(mix[2 * frame], 0) << frame;
  for (size_t frame = 1555 + SettleFrames; frame < 4800; ++frame) ASSERT_EQ(mix[2 * frame], 0) << frame;
}

TEST(Gf1Playback, LoopingVoiceGoesBackToTheLoopStart) {
  TestCard card;
  card.fill(0, 500, 100);
  card.fill(500, 500, -100);
  card.poke(1000, -100);
  card.powerUp();
  card.play(0, 500, 1000, 0x08, 1024);
  std::vector<int32_t> mix = card.render(4800);
  const emu::Gf1Voice& voice = card.card.voice(0);
  EXPECT_TRUE(voice.playing());
  EXPECT_GE(voice.position >> 9, 500u);
  EXPECT_LT(voice.position >> 9, 1000u);
  // Once past the first 500 bytes only the loop's negative half sounds.
  for (size_t frame = 900; frame < 4800; ++frame) ASSERT_LT(mix[2 * frame], 0) << frame;
}

TEST(Gf1Playback, PositionAdvancesByTheFrequencyEveryCardFrame) {
  TestCard card;
  card.powerUp();
  card.play(0, 0, 0xF0000, 0x00, 1024);
  card.render(emu::OutputRateHz);
  // One second: 30870 frames of one byte each; the two registers read back.
  EXPECT_EQ(card.card.voice(0).position, FrameRate20 << 9);
  uint32_t high = card.read16(0x8A);
  uint32_t low = card.read16(0x8B);
  EXPECT_EQ(((high << 16) | low) >> 9, FrameRate20);
}

TEST(Gf1Playback, InterpolatesBetweenNeighbouringBytes) {
  TestCard card;
  card.poke(0, 0);
  card.poke(1, 64);
  card.powerUp();
  // 1/512 byte a frame: the output climbs from byte 0 to byte 1 over 512 frames
  // instead of holding byte 0.
  card.play(0, 0, 2, 0x00, 2, 0xF000, 7);
  std::vector<int32_t> mix = card.render(700);
  for (size_t frame = SettleFrames; frame < 700; ++frame)
    ASSERT_GT(mix[2 * frame], mix[2 * frame - 2]) << frame;
  // Output frame 400 shows card frame 400 x 0.643125 - 18 = 239.25: 64 x
  // 239.25 / 512 of byte 1, at gain 1/2 (F000h) and the left share of pan 7
  // (0.7303); the filter passes a ramp as it is.
  EXPECT_NEAR(mix[2 * 400], 64 * 256 * 239.25 / 512 * 0.5 * 0.7303, 8);
}

}  // namespace
}  // namespace gf1test
