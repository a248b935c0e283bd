// The resampler gives out every output frame asked for, on time, however the
// card's frames come: in blocks of uneven lengths, at rates that change.
#include <gtest/gtest.h>

#include <algorithm>

#include "devices/card_resampler.h"
#include "devices/gf1.h"
#include "emu/clock.h"
#include "gf1_test_card.h"

namespace {

TEST(CardResampler, GivesOutEveryFrameThroughUnevenBlocksAndRateChanges) {
  const uint32_t voiceCounts[] = {20, 14, 32, 17, 28, 20};
  const size_t blockFrames[] = {48, 1, 7, 480, 13, 2, 49};
  emu::CardResampler resampler(emu::Gf1::VoiceServiceHz, voiceCounts[0] * emu::OutputRateHz);
  uint64_t phase = 0;
  size_t given = 0;
  size_t mostHeld = 0;
  for (int block = 0; block < 600; ++block) {
    // A steady card: what comes out is steady too, with no frame left empty.
    const uint32_t cardFrameUnits = voiceCounts[block / 100] * emu::OutputRateHz;
    const size_t frames = blockFrames[block % 7];
    phase += uint64_t(frames) * emu::Gf1::VoiceServiceHz;
    std::vector<int32_t> cardFrames(2 * size_t(phase / cardFrameUnits));
    phase %= cardFrameUnits;
    for (size_t i = 0; i < cardFrames.size(); i += 2) cardFrames[i] = 10000, cardFrames[i + 1] = -10000;
    std::vector<int32_t> mix(2 * frames, 0);
    resampler.setRatio(emu::Gf1::VoiceServiceHz, cardFrameUnits);
    resampler.resample(cardFrames.data(), cardFrames.size() / 2, mix.data(), frames);
    for (size_t frame = 0; frame < frames; ++frame, ++given) {
      if (given < gf1test::SettleFrames) continue;
      ASSERT_NEAR(mix[2 * frame], 10000, 7) << "block " << block << " frame " << frame;
      ASSERT_NEAR(mix[2 * frame + 1], -10000, 7) << "block " << block << " frame " << frame;
    }
    mostHeld = std::max(mostHeld, resampler.held());
  }
  // Two card frames held back, and one more or less after a change of rate.
  EXPECT_LE(mostHeld, 3u);
}

TEST(CardResampler, ResetLeavesSilence) {
  emu::CardResampler resampler(emu::Gf1::VoiceServiceHz, 20 * emu::OutputRateHz);
  std::vector<int32_t> loud(2 * 643, 20000);
  std::vector<int32_t> mix(2 * 1000, 0);
  resampler.resample(loud.data(), loud.size() / 2, mix.data(), 1000);
  ASSERT_NE(mix[2 * 999], 0);
  resampler.reset();
  std::vector<int32_t> silent(2 * 643, 0);
  std::fill(mix.begin(), mix.end(), 0);
  resampler.resample(silent.data(), silent.size() / 2, mix.data(), 1000);
  for (int32_t value : mix) ASSERT_EQ(value, 0);
}

}  // namespace
