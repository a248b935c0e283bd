// SpeexResampleStereo makes speexdsp's own samples, and takes as many frames,
// as speex_resampler_process_interleaved_int given the same: through uneven
// blocks, with room for every frame or fewer, at the card's rates and across
// changes of rate (one above the output rate lengthens the filter), at full
// scale where the sums saturate, and when the channels do not stand alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "devices/speex_stereo.h"
#include "speex_resampler.h"

namespace {

constexpr uint32_t VoiceServiceHz = 617400;
constexpr uint32_t OutputRateHz = 48000;

struct Filter {
  SpeexResamplerState* state;
  explicit Filter(uint32_t voices) {
    int error = 0;
    state = speex_resampler_init_frac(2, VoiceServiceHz, voices * OutputRateHz, VoiceServiceHz,
                                      voices * OutputRateHz, 2, &error);
  }
  ~Filter() { speex_resampler_destroy(state); }
};

struct Case {
  const char* name;
  std::vector<uint32_t> voiceCounts;  // one rate per stretch of blocks
  int16_t loudest;
  bool firstChannelAhead;
};

// Square-ish waves at full scale overshoot in the filter, so its sums saturate.
int16_t Sample(uint32_t& seed, int16_t loudest) {
  seed = seed * 1664525u + 1013904223u;
  int32_t noise = int32_t(seed >> 16) - 32768;
  return int16_t(((seed >> 28) & 1 ? loudest : -loudest) / 2 + noise * loudest / 65536);
}

TEST(SpeexResampleStereo, MakesTheLibrarysOwnSamples) {
  const Case cases[] = {
      {"20 voices", {20}, 16000, false},
      {"rates that change", {20, 14, 32, 17, 20}, 16000, false},
      {"a rate above the output's", {20, 8, 20}, 16000, false},
      {"full scale", {20, 28}, 32767, false},
      {"channels apart", {20}, 16000, true},
  };
  const uint32_t blockFrames[] = {31, 1, 7, 300, 13, 0, 2, 30, 2000};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Filter library(each.voiceCounts[0]);
    Filter stereo(each.voiceCounts[0]);
    if (each.firstChannelAhead) {
      const std::vector<int16_t> input(100, 9000);
      std::vector<int16_t> output(200);
      for (Filter* filter : {&library, &stereo}) {
        uint32_t in = 100, out = 200;
        speex_resampler_process_int(filter->state, 0, input.data(), &in, output.data(), &out);
      }
    }
    uint32_t seed = 1;
    int saturated = 0;
    for (size_t block = 0; block < 45 * each.voiceCounts.size(); ++block) {
      // speexdsp rebuilds its table at every call, even for the same rate.
      if (block % 45 == 0 && block > 0) {
        uint32_t voices = each.voiceCounts[block / 45];
        for (Filter* filter : {&library, &stereo})
          speex_resampler_set_rate_frac(filter->state, VoiceServiceHz, voices * OutputRateHz, VoiceServiceHz,
                                        voices * OutputRateHz);
      }
      uint32_t frames = blockFrames[block % 9];
      std::vector<int16_t> input(2 * frames + 2);
      for (int16_t& value : input) value = Sample(seed, each.loudest);
      uint32_t room = block % 2 ? frames * 2 + 3 : frames;
      std::vector<int16_t> fromLibrary(2 * room, 0), fromStereo(2 * room, 0);
      uint32_t takenByLibrary = frames, madeByLibrary = room;
      uint32_t takenByStereo = frames, madeByStereo = room;
      speex_resampler_process_interleaved_int(library.state, input.data(), &takenByLibrary, fromLibrary.data(),
                                              &madeByLibrary);
      SpeexResampleStereo(stereo.state, input.data(), &takenByStereo, fromStereo.data(), &madeByStereo);
      ASSERT_EQ(takenByStereo, takenByLibrary) << "block " << block;
      ASSERT_EQ(madeByStereo, madeByLibrary) << "block " << block;
      ASSERT_EQ(fromStereo, fromLibrary) << "block " << block;
      for (int16_t value : fromLibrary) saturated += value == 32767 || value == -32767;
    }
    if (each.loudest == 32767) {
      EXPECT_GT(saturated, 0) << "the sums never saturated";
    }
  }
}

}  // namespace
