// The synthesiser: deterministic arithmetic, pitch, envelopes, loops and WAV input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "det_math.h"
#include "modsource.h"
#include "synth.h"
#include "test_sources.h"
#include "wav_file.h"

namespace modsource {
namespace {

using testing::PatternText;

TEST(DetMath, AgreesWithTheCLibraryToNearlyDoublePrecision) {
  for (double x = -20; x <= 20; x += 0.37) {
    // The tolerance grows with the result, because exp runs from about 2e-9 to 5e8 over this range
    // and one absolute limit could not suit both ends.
    EXPECT_NEAR(DetExp(x), std::exp(x), std::exp(x) * 1e-14) << x;
    EXPECT_NEAR(DetSin(x), std::sin(x), 1e-13) << x;
  }
  // Multiplying the step covers small and large arguments evenly on a logarithmic scale.
  for (double x = 0.001; x < 5000; x *= 1.7) EXPECT_NEAR(DetLog(x), std::log(x), 1e-13) << x;
  EXPECT_DOUBLE_EQ(DetPow2(1.0), 2.0);
  // The true value, near 1e-348, is below the smallest double, so the result has to be exactly 0.
  EXPECT_EQ(DetExp(-800), 0.0);
}

// Zero crossings from below over the whole sample give the frequency.
double MeasuredHz(const std::vector<std::int8_t>& data, int begin, double rateHz) {
  int crossings = 0;
  int first = -1, last = -1;
  for (std::size_t i = begin + 1; i < data.size(); ++i) {
    if (data[i - 1] < 0 && data[i] >= 0) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
      ++crossings;
    }
  }
  // n crossings enclose n - 1 full cycles. Crossings at 10, 48 and 86 at 16726 Hz give 2 * 16726 /
  // 76, about 440 Hz. The data needs at least two crossings, or the distance is zero.
  return (crossings - 1) * rateHz / (last - first);
}

// A single steady layer without loop, sweep or envelope; tests change the returned recipe to add
// what they examine.
SynthRecipe Tone(Waveform wave, double hz) {
  SynthRecipe recipe;
  recipe.rateHz = 16726;
  recipe.lengthBytes = 16000;
  SynthLayer layer;
  layer.wave = wave;
  layer.pitchesHz = {hz};
  recipe.layers = {layer};
  return recipe;
}

class WaveformTest : public ::testing::TestWithParam<Waveform> {};

TEST_P(WaveformTest, SoundsAtItsPitchAndReachesThePeak) {
  std::vector<std::int8_t> data = Synthesize(Tone(GetParam(), 440));
  // The sample holds about 421 cycles, so a crossing that is off by one byte shifts the result by
  // only about 0.03 Hz.
  EXPECT_NEAR(MeasuredHz(data, 0, 16726), 440, 0.5);
  auto [low, high] = std::minmax_element(data.begin(), data.end());
  // Either side may hold the peak. The negation is done in int, so -128 would give 128 and fail
  // the check.
  EXPECT_EQ(std::max<int>(-*low, *high), 127);
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveformTest,
                         ::testing::Values(Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle));

TEST(Synth, NoiseIsTheSameForTheSameSeedOnly) {
  SynthRecipe recipe;
  recipe.lengthBytes = 1000;
  SynthLayer layer;
  layer.wave = Waveform::Noise;
  layer.seed = 5;
  recipe.layers = {layer};
  std::vector<std::int8_t> first = Synthesize(recipe);
  EXPECT_EQ(first, Synthesize(recipe));
  // Nothing but the seed changes, so a difference can come from nowhere else.
  recipe.layers[0].seed = 6;
  EXPECT_NE(first, Synthesize(recipe));
}

TEST(Synth, PeakLevelScalesTheLoudestByte) {
  SynthRecipe recipe = Tone(Waveform::Square, 300);
  recipe.peakLevel = 0.5;
  std::vector<std::int8_t> data = Synthesize(recipe);
  auto [low, high] = std::minmax_element(data.begin(), data.end());
  // Half of 127 is 63.5, which is expected to round to 64.
  EXPECT_EQ(std::max<int>(-*low, *high), 64);
}

TEST(Synth, DecayFallsAndSweepStartsHigh) {
  SynthRecipe recipe = Tone(Waveform::Sine, 50);
  recipe.rateHz = 8363;
  recipe.lengthBytes = 4000;
  recipe.layers[0].sweepFromHz = 200;
  recipe.layers[0].sweepMs = 40;
  recipe.layers[0].decayMs = 300;
  std::vector<std::int8_t> data = Synthesize(recipe);
  auto peakIn = [&](int begin, int end) {
    int peak = 0;
    for (int i = begin; i < end; ++i) peak = std::max(peak, std::abs(static_cast<int>(data[i])));
    return peak;
  };
  // At 8363 Hz the first window covers about 60 ms and the second runs from about 299 to 359 ms.
  EXPECT_GT(peakIn(0, 500), 4 * peakIn(2500, 3000));
  // The first 40 ms (334 samples) hold more cycles than the same time at 50 Hz (2).
  int crossings = 0;
  for (int i = 1; i < 334; ++i) crossings += data[i - 1] < 0 && data[i] >= 0;
  EXPECT_GE(crossings, 4);
}

TEST(Synth, LoopedTonesJoinWithoutAStep) {
  SynthRecipe recipe = Tone(Waveform::Saw, 261.6);
  recipe.lengthBytes = 6144;
  // 2048 + 4096 = 6144, so the loop ends with the sample. The bytes before the loop's end are
  // compared with those before its start, one loop length earlier.
  recipe.loopStartBytes = 2048;
  recipe.loopLengthBytes = 4096;
  // As given, these pitches do not fill the 4096-byte loop with whole cycles: 261.6 Hz makes about
  // 64.06 and 329.6 Hz about 80.72. Played unaltered, they would jump at the join.
  recipe.layers[0].pitchesHz = {261.6, 329.6, 392.0};
  std::vector<std::int8_t> data = Synthesize(recipe);
  // Played on, the loop end continues with the loop start.
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(data[6144 - 8 + k], data[2048 - 8 + k], 1) << k;
}

TEST(Synth, ReleaseEndsInSilence) {
  SynthRecipe recipe = Tone(Waveform::Square, 200);
  recipe.layers[0].releaseMs = 100;
  std::vector<std::int8_t> data = Synthesize(recipe);
  // A square wave has no quiet stretch of its own, so a final 0 shows that the release reached its
  // end.
  EXPECT_EQ(data.back(), 0);
}

// Builds a 16-bit PCM file with a 44-byte header. The first argument holds interleaved values, so
// four values with two channels make two frames.
std::vector<std::uint8_t> PcmWav(const std::vector<std::int16_t>& frames, int channels, int rate) {
  auto le32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto le16 = [](std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36.
  le32(out, static_cast<std::uint32_t>(36 + frames.size() * 2));
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  le32(out, 16);
  le16(out, 1);
  le16(out, static_cast<std::uint16_t>(channels));
  le32(out, static_cast<std::uint32_t>(rate));
  le32(out, static_cast<std::uint32_t>(rate * channels * 2));
  le16(out, static_cast<std::uint16_t>(channels * 2));
  le16(out, 16);
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  le32(out, static_cast<std::uint32_t>(frames.size() * 2));
  for (std::int16_t v : frames) le16(out, static_cast<std::uint16_t>(v));
  return out;
}

TEST(Wav, ParsesSixteenBitStereo) {
  WavAudio audio = ParseWav(PcmWav({16384, -16384, 32767, 0}, 2, 22050));
  EXPECT_EQ(audio.channels, 2);
  EXPECT_EQ(audio.rateHz, 22050);
  ASSERT_EQ(audio.frames(), 2u);
  EXPECT_DOUBLE_EQ(audio.samples[0], 0.5);
  // The first frame is 16384 and -16384, or 0.5 and -0.5, which average to 0.
  EXPECT_DOUBLE_EQ(audio.mixedToMono()[0], 0.0);
}

TEST(Wav, RefusesWhatIsNotAWave) {
  EXPECT_THROW(ParseWav({'R', 'I', 'F', 'F'}), WavError);
  std::vector<std::uint8_t> noData = PcmWav({1, 2}, 1, 8000);
  // 36 bytes keep the RIFF header (12) and the whole fmt chunk (24), so the missing data chunk is
  // what gets refused.
  noData.resize(36);
  EXPECT_THROW(ParseWav(noData), WavError);
}

TEST(Wav, SampleIsReadBesideTheSource) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "music_wav_sample_test";
  std::filesystem::create_directories(dir);
  // Each value shows a step of the reduction to 8 bits, a division by 256: 256 gives 1, -512 gives
  // -2, 1280 gives 5, and the extremes give 127 and -128.
  std::vector<std::uint8_t> wav = PcmWav({256, -512, 32767, -32768, 0, 1280}, 1, 8363);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before ParseSource reads it.
  std::ofstream(dir / "tone.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<long>(wav.size()));
  ParseOptions options;
  options.baseDirectory = dir;
  // The source gives just the file name, so it is found only if names are resolved against
  // baseDirectory.
  std::string source = "sample 1 \"w\" wav \"tone.wav\" loop 2 4\n" + PatternText(0, {}) + "order 0\n";
  ParsedSource parsed = ParseSource(source, "wav.modsrc", options);
  EXPECT_EQ(parsed.module.samples[0].data, (std::vector<std::int8_t>{1, -2, 127, -128, 0, 5}));
  ASSERT_EQ(parsed.inputFiles.size(), 1u);
  EXPECT_EQ(parsed.inputFiles[0], dir / "tone.wav");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace modsource
