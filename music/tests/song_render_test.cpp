// The magazine's song as a reference player plays it: openmpt123 and libopenmpt.
// Run alone with: ctest -L music-render
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "modsource.h"
#include "wav_file.h"

namespace modsource {
namespace {

namespace fs = std::filesystem;

constexpr int kRenderRate = 48000;
constexpr double kMinimumSongSeconds = 120;

// A missing file gives an empty vector and no error, so tests that need the content have to check
// for that.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string SongSource() {
  std::vector<std::uint8_t> bytes = ReadBytes(MAG_SONG_SOURCE);
  return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> BuiltSong() { return ReadBytes(fs::path(MAG_RUN_DIR) / "tombrel.mo5"); }

// Converts an amplitude, not a power, to decibels. The small addend keeps silence finite: 0 gives
// -240 dB and not minus infinity.
double Db(double value) { return 20 * std::log10(value + 1e-12); }

struct Window {
  double rms;
  double peak;
};

// Stereo float frames cut into windows of `seconds`.
std::vector<Window> Windows(const std::vector<float>& stereo, double seconds) {
  // Counts floats, two for each frame: one second is 96000. Rounding to whole frames before
  // doubling keeps every window starting on a left value.
  const std::size_t size = static_cast<std::size_t>(seconds * kRenderRate) * 2;
  std::vector<Window> windows;
  // An incomplete window at the end is dropped, so a buffer shorter than one window gives an empty
  // result.
  for (std::size_t start = 0; start + size <= stereo.size(); start += size) {
    double sum = 0, peak = 0;
    for (std::size_t i = start; i < start + size; ++i) {
      sum += double(stereo[i]) * stereo[i];
      peak = std::max(peak, double(std::fabs(stereo[i])));
    }
    windows.push_back({std::sqrt(sum / size), peak});
  }
  return windows;
}

// Renders the song through libopenmpt with every channel but `solo` muted (-1: none).
std::vector<float> Render(const std::vector<std::uint8_t>& module, int solo) {
  openmpt::module_ext player(module);
  // The interface is part of the player object, so this pointer must not be used after the player
  // is gone.
  auto* interactive = static_cast<openmpt::ext::interactive*>(player.get_interface(openmpt::ext::interactive_id));
  // With solo at -1 the condition fails at once and no channel is muted.
  for (int channel = 0; solo >= 0 && channel < player.get_num_channels(); ++channel) {
    interactive->set_channel_mute_status(channel, channel != solo);
  }
  std::vector<float> out;
  std::vector<float> block(2 * 4096);
  // The block has room for 4096 frames of two floats. The player returns 0 frames at the end of
  // the song, which ends the loop.
  while (std::size_t frames = player.read_interleaved_stereo(kRenderRate, 4096, block.data())) {
    // The last block may be only partly filled, so just the frames that were returned are copied.
    out.insert(out.end(), block.begin(), block.begin() + static_cast<long>(frames * 2));
  }
  return out;
}

// Holds the built file and the module parsed from its source, loaded once per suite because tests
// share them. Tests read through the pointers and must leave both unchanged. ChannelRender
// inherits the set-up and tear-down, which run again for its own suite.
class SongRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The bytes come from the build's output and the module below from the source, so the tests
    // can compare the two.
    bytes_ = new std::vector<std::uint8_t>(BuiltSong());
    ParseOptions options;
    options.baseDirectory = MAG_SONG_DIR;
    module_ = new Module(ParseSource(SongSource(), MAG_SONG_SOURCE, options).module);
  }
  static void TearDownTestSuite() {
    delete bytes_;
    delete module_;
  }
  static std::vector<std::uint8_t>* bytes_;
  static Module* module_;
};
std::vector<std::uint8_t>* SongRender::bytes_ = nullptr;
Module* SongRender::module_ = nullptr;

// Reaches the same bytes by two routes: writing the module parsed in the set-up, and building
// again from the source. The second build uses another source name, which must not affect the
// result.
TEST_F(SongRender, BuiltFileIsReproducibleFromItsSource) {
  // An empty vector means the file could not be read, and the message tells where it is expected.
  ASSERT_FALSE(bytes_->empty()) << "the build writes " << MAG_RUN_DIR << "/tombrel.mo5";
  EXPECT_EQ(*bytes_, WriteModule(*module_));
  EXPECT_EQ(*bytes_, BuildModule(SongSource(), "again", ParseOptions{MAG_SONG_DIR}));
}

TEST_F(SongRender, IsAFourChannelThirtyOneSampleModuleThatFitsTheMixingBuild) {
  // The format mark follows the 20-byte title, 930 bytes of sample headers, the length and restart
  // bytes and the 128-byte order table: 20 + 930 + 2 + 128 = 1080.
  EXPECT_EQ(std::string(bytes_->begin() + 1080, bytes_->begin() + 1084), "M.K.");
  // The mixing build has about 128 KB for the module.
  EXPECT_LT(bytes_->size(), 120u * 1024);
}

// Checks MeasureSong against an independent player, so an error in the project's own timing cannot
// confirm itself.
TEST_F(SongRender, LibopenmptDurationIsTheComputedSongLength) {
  openmpt::module player(*bytes_);
  SongTiming timing = MeasureSong(*module_);
  EXPECT_GE(timing.seconds, kMinimumSongSeconds);
  EXPECT_NEAR(player.get_duration_seconds(), timing.seconds, 0.01);
  EXPECT_EQ(player.get_num_channels(), 4);
}

TEST_F(SongRender, Openmpt123RendersWithoutClippingForTheWholeSong) {
  fs::path dir = fs::temp_directory_path() / "music_openmpt123_render";
  // Clears what an earlier run may have left, so that an old WAV cannot be taken for the new
  // rendering.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(MAG_RUN_DIR) / "tombrel.mo5", dir / "tombrel.mo5");
  // Float output matters for the peak check below: values beyond 1 stay visible instead of being
  // cut off at full scale. Both output streams go to the log file.
  std::string command = std::string(OPENMPT123_PATH) + " --quiet --render --float --samplerate 48000 --force " +
                        (dir / "tombrel.mo5").string() + " >" + (dir / "log").string() + " 2>&1";
  // A failure returns before the directory is removed, so the log is still there to read.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  WavAudio audio = ParseWav(ReadBytes(dir / "tombrel.mo5.wav"));
  fs::remove_all(dir);
  ASSERT_EQ(audio.channels, 2);
  double seconds = double(audio.frames()) / audio.rateHz;
  double peak = 0;
  // ParseWav does not clamp float samples, so the peak found here can exceed 1.
  for (double value : audio.samples) peak = std::max(peak, std::fabs(value));
  std::printf("openmpt123: %.3f s, peak %.4f (%.2f dBFS)\n", seconds, peak, Db(peak));
  // The tolerance is wider than the 0.01 s used for the library's computed duration, since this
  // measures the frames actually written.
  EXPECT_NEAR(seconds, MeasureSong(*module_).seconds, 0.25);
  EXPECT_LT(peak, 0.9);
  EXPECT_GT(peak, 0.3);
}

TEST_F(SongRender, NeverSilentForLongBeforeTheEnd) {
  std::vector<float> mix = Render(*bytes_, -1);
  std::vector<Window> windows = Windows(mix, 1.0);
  // One-second windows, so this is the same minimum as kMinimumSongSeconds. It also keeps the loop
  // below from passing on an empty rendering.
  ASSERT_GE(windows.size(), 120u);
  // The last two seconds are the fade before the song starts again.
  for (std::size_t i = 0; i + 2 < windows.size(); ++i) {
    // -40 dB is an rms of 0.01 of full scale.
    EXPECT_GT(Db(windows[i].rms), -40) << "second " << i;
  }
}

TEST_F(SongRender, SectionsHaveTheirOwnLevels) {
  std::vector<float> mix = Render(*bytes_, -1);
  // Gives the level of one position in the full mix. It asks for the start of the next position as
  // the end, so it is called only for positions that have a successor.
  auto rmsOf = [&](int position) {
    double start = PositionStartSeconds(*module_, position);
    double end = PositionStartSeconds(*module_, position + 1);
    std::size_t a = static_cast<std::size_t>(start * kRenderRate) * 2, b = static_cast<std::size_t>(end * kRenderRate) * 2;
    double sum = 0;
    for (std::size_t i = a; i < b && i < mix.size(); ++i) sum += double(mix[i]) * mix[i];
    // Divides by the full length of the position even if the mix ends sooner, so missing audio
    // counts as silence and lowers the level.
    return Db(std::sqrt(sum / double(b - a)));
  };
  for (int position = 0; position + 1 < module_->songLength; ++position) {
    std::printf("position %2d (pattern %2d) at %6.2f s: rms %.1f dBFS\n", position, module_->order[position],
                PositionStartSeconds(*module_, position), rmsOf(position));
  }
  // The numbers are positions in the order list, not pattern numbers, so rearranging the song
  // means choosing them anew.
  const double intro = rmsOf(0), verse = rmsOf(2), chorus = rmsOf(6);
  EXPECT_LT(intro, verse - 3) << "the intro is quieter than the verse";
  // The verse may be up to 1 dB louder than the chorus, so small changes in the mix do not fail
  // the test.
  EXPECT_LT(verse, chorus + 1);
  EXPECT_GT(chorus, -22);
}

// SongRender already derives from Test, so only the parameter interface is added here.
class ChannelRender : public SongRender, public ::testing::WithParamInterface<int> {};

TEST_P(ChannelRender, ChannelSoundsOnItsOwn) {
  const int channel = GetParam();
  std::vector<Window> windows = Windows(Render(*bytes_, channel), 2.0);
  int sounding = 0;
  double peak = 0, sum = 0;
  for (const Window& w : windows) {
    // The comparison adds 1 for each two-second window above -45 dB and 0 for the others.
    sounding += Db(w.rms) > -45;
    peak = std::max(peak, w.peak);
    // Levels are combined through their squares, which is exact as all windows are equally long:
    // 0.1 and 0.3 give sqrt(0.05), about 0.224, and not 0.2.
    sum += w.rms * w.rms;
  }
  std::printf("channel %d: rms %.1f dBFS, peak %.1f dBFS, sounding in %d of %zu windows\n", channel,
              Db(std::sqrt(sum / windows.size())), Db(peak), sounding, windows.size());
  // The lead rests in the 15-second intro; everything else plays nearly throughout.
  EXPECT_GE(sounding, int(windows.size()) * 3 / 4);
  EXPECT_GT(Db(peak), -20);
  EXPECT_LT(Db(peak), -3);
}

INSTANTIATE_TEST_SUITE_P(Channels, ChannelRender, ::testing::Values(0, 1, 2, 3));

// Effects the magazine's player carries out, each used on purpose somewhere.
TEST_F(SongRender, UsesEveryEffectOfThePlayer) {
  std::set<std::string> used;
  // Goes through the stored patterns and not the order of play, so an effect on a row that a break
  // skips counts too.
  for (int p = 0; p < static_cast<int>(module_->patterns.size()); ++p) {
    for (const Cell& cell : module_->patterns[p].cells) {
      // Splits the parameter into its two hex digits; for the extended command E, x selects the
      // effect and y is its value, so EA3 has x = 0xA and y = 3.
      const int c = cell.command, x = cell.param >> 4, y = cell.param & 0xF;
      // Command 0 with parameter 0 is an empty effect column, so it does not count as an arpeggio.
      if (c == 0x0 && cell.param) used.insert("arpeggio");
      if (c == 0x1) used.insert("portamento up");
      if (c == 0x2) used.insert("portamento down");
      if (c == 0x3) used.insert("tone portamento");
      if (c == 0x4) used.insert("vibrato");
      if (c == 0x5) used.insert("tone portamento + volume slide");
      if (c == 0x6) used.insert("vibrato + volume slide");
      if (c == 0x9) used.insert("sample offset");
      if (c == 0xA) used.insert("volume slide");
      if (c == 0xB || c == 0xD) used.insert("position jump or pattern break");
      if (c == 0xC) used.insert("set volume");
      // F sets the speed below 20 hex and the tempo from there on. F00 counts as neither.
      if (c == 0xF && cell.param > 0 && cell.param < 0x20) used.insert("set speed");
      if (c == 0xF && cell.param >= 0x20) used.insert("set tempo");
      // A fine slide by 0 moves nothing, hence the test of y.
      if (c == 0xE && (x == 0x1 || x == 0x2) && y) used.insert("fine slide");
      if (c == 0xE && (x == 0xA || x == 0xB) && y) used.insert("fine volume");
      if (c == 0xE && x == 0x9) used.insert("retrigger");
      if (c == 0xE && x == 0xC) used.insert("note cut");
      if (c == 0xE && x == 0xD) used.insert("note delay");
    }
  }
  // These names must match the inserted ones letter for letter, otherwise an effect is reported as
  // unused.
  for (const char* effect : {"arpeggio", "portamento up", "portamento down", "tone portamento", "vibrato",
                             "tone portamento + volume slide", "vibrato + volume slide", "sample offset", "volume slide",
                             "position jump or pattern break", "set volume", "set speed", "set tempo", "fine slide",
                             "fine volume", "retrigger", "note cut", "note delay"}) {
    EXPECT_TRUE(used.count(effect)) << effect;
  }
}

TEST_F(SongRender, HasLoopingAndOneShotSamples) {
  int looping = 0, oneShot = 0;
  for (const Sample& sample : module_->samples) {
    // Undefined slots have no data and count for neither kind. Loop lengths are in words, and a
    // length of one word plays as no loop, so the test below asks for more than 1.
    if (sample.data.empty()) continue;
    (sample.loopLength > 1 ? looping : oneShot) += 1;
  }
  EXPECT_GE(looping, 2);
  EXPECT_GE(oneShot, 2);
}

}  // namespace
}  // namespace modsource
