// The magazine's module as it sounds: rendered headless, every channel is
// heard, notes start where their rows fall, and the song reaches each order
// position when libopenmpt says it does.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <fstream>
#include <map>

#include "gusplay_render.h"

namespace gustest {
namespace {

constexpr double RenderSeconds = 30;
constexpr uint32_t VoicePassDelayCalls = 5;
constexpr double FramesPerMs = emu::OutputRateHz / 1000.0;
// The card plays 20 voices, at 617400 / 20 frames a second; a frequency value
// f moves a voice f / 1024 bytes a frame.
constexpr double CardFramesPerSecond = 617400.0 / 20;
// The card's sound reaches the output 18 card frames later: the resampler's
// filter delays it by 16, and it holds back 2.
constexpr double OutputDelaySeconds = 18 / CardFramesPerSecond;

std::vector<uint8_t> MagazineModuleBytes() {
  std::ifstream file(MAG_MODULE_PATH, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A sample that begins with silence (a slow attack comes out as zero bytes)
// is heard only once the voice reaches its first sounding byte.
double SilentStartSeconds(const Module& module, const NoteStart& note) {
  const auto& data = module.samples.at(note.sample - 1u).data;
  size_t first = note.offset;
  while (first < data.size() && data[first] == 0) ++first;
  return double(first - note.offset) * 1024 / (note.frequency * CardFramesPerSecond);
}

Render RenderModule(const Module& module, const std::string& suffix) {
  return RenderModuleFile(WriteModuleFile(module, suffix), RenderSeconds);
}

constexpr long TooSoftToTime = -1;
constexpr long NoQuietBeforeTheNote = -2;

// Where a note started near `expected`: the voice falls quiet just before a
// restart, then its new note rises out of that quiet. Returns the frame, or
// one of the two answers above.
long OnsetNear(const std::vector<int32_t>& mono, long expected) {
  const long window = long(0.25 * FramesPerMs);
  int32_t level = PeakIn(mono, expected, expected + long(20 * FramesPerMs));
  if (level < 400) return TooSoftToTime;
  // The last quiet window shortly before the note, and how loud the quiet
  // is at its quietest (the last window may hold the first of the rise: the
  // output's filter starts it a little before the note).
  long quietEnd = -1;
  int32_t quietPeak = level;
  for (long start = expected - long(3 * FramesPerMs); start <= expected + long(0.5 * FramesPerMs); ++start) {
    int32_t peak = PeakIn(mono, start, start + window);
    if (peak < level / 20) {
      quietEnd = start + window;
      quietPeak = std::min(quietPeak, peak);
    }
  }
  if (quietEnd < 0) return NoQuietBeforeTheNote;
  int32_t threshold = std::max(3 * quietPeak, 8);
  for (long f = quietEnd; f < long(mono.size()); ++f)
    if (std::abs(mono[size_t(f)]) > threshold) return f;
  return TooSoftToTime;
}

class MagazineModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<uint8_t> bytes = MagazineModuleBytes();
    ASSERT_GT(bytes.size(), 1084u) << MAG_MODULE_PATH;
    module_ = new Module(modsource::ReadModule(bytes));
  }
  static void TearDownTestSuite() { delete module_; }
  static Module* module_;
};
Module* MagazineModule::module_ = nullptr;

TEST_F(MagazineModule, EveryChannelSoundsAndItsNotesStartOnTheirRows) {
  for (int channel = 0; channel < module_->channels(); ++channel) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    Render render = RenderModule(OnlyChannel(*module_, channel), "-channel" + std::to_string(channel));
    const auto& notes = render.notes[size_t(channel)];
    ASSERT_FALSE(notes.empty());
    EXPECT_GT(PeakIn(render.mono, 0, long(render.mono.size())), 4000) << "the channel is heard";
    int checked = 0;
    double worstMs = 0;
    for (const NoteStart& note : notes) {
      double seconds =
          SecondsOfCall(note.call + VoicePassDelayCalls) + SilentStartSeconds(*module_, note) + OutputDelaySeconds;
      long expected = long(seconds * emu::OutputRateHz);
      if (expected + long(25 * FramesPerMs) > long(render.mono.size())) break;
      long onset = OnsetNear(render.mono, expected);
      EXPECT_NE(onset, NoQuietBeforeTheNote) << "the voice was not restarted at call " << note.call + 5;
      if (onset < 0) continue;
      ++checked;
      double errorMs = double(onset - expected) / FramesPerMs;
      worstMs = std::max(worstMs, std::abs(errorMs));
      EXPECT_LE(std::abs(errorMs), 2.0) << "note of the row tick on call " << note.call << ", sample " << note.sample;
    }
    EXPECT_GE(checked, 4) << "notes loud enough to time";
    std::printf("channel %d: %zu notes, %d timed, worst %.2f ms\n", channel, notes.size(), checked, worstMs);
  }
}

// Seconds at which each order position first starts by the module's speed
// and tempo: with the tracker's tick of 2.5 / tempo, and with the player's
// whole ticks a second.
struct PositionStart {
  int row;
  double trackerSeconds;
  double wholeTickSeconds;
};

std::map<int, PositionStart> WalkPositions(const Module& module, double untilSeconds) {
  std::map<int, PositionStart> starts;
  int speed = 6, tempo = 125, position = 0, row = 0;
  double tracker = 0, wholeTick = 0;
  while (wholeTick < untilSeconds) {
    if (position >= module.songLength) position = module.restartPosition < 120 ? module.restartPosition : 0;
    starts.emplace(position, PositionStart{row, tracker, wholeTick});
    int jump = -1, breakRow = -1;
    for (int channel = 0; channel < module.channels(); ++channel) {
      const Cell& cell = module.at(module.order[size_t(position)], row, channel);
      if (cell.command == 0xF && cell.param != 0) (cell.param < 0x20 ? speed : tempo) = cell.param;
      if (cell.command == 0xB) jump = cell.param;
      if (cell.command == 0xD) breakRow = std::min((cell.param >> 4) * 10 + (cell.param & 15), 63);
    }
    tracker += speed * 2.5 / tempo;
    wholeTick += double(speed) / (2 * tempo / 5);
    if (jump >= 0 || breakRow >= 0) {
      position = jump >= 0 ? jump : position + 1;
      row = std::max(breakRow, 0);
    } else if (++row == 64) {
      row = 0;
      ++position;
    }
  }
  return starts;
}

void ExpectPositionsAsLibopenmpt(const Module& module, const std::string& suffix) {
  Render render = RenderModule(module, suffix);
  openmpt::module reference(modsource::WriteModule(module));
  std::map<int, PositionStart> walk = WalkPositions(module, RenderSeconds);
  int compared = 0;
  for (auto [position, start] : render.positionStarts) {
    auto [row, seconds] = start;
    if (position == 0) continue;
    ASSERT_TRUE(walk.count(position)) << "position " << position;
    ASSERT_EQ(walk[position].row, row) << "position " << position;
    double tracker = reference.set_position_order_row(position, row);
    double expected = tracker * walk[position].wholeTickSeconds / walk[position].trackerSeconds;
    EXPECT_NEAR(seconds, expected, expected * 0.005) << "position " << position;
    std::printf("position %d row %d: player %.4f s, libopenmpt %.4f s, in whole ticks %.4f s\n",
                position, row, seconds, tracker, expected);
    ++compared;
  }
  EXPECT_GE(compared, 3);
}

TEST_F(MagazineModule, OrderPositionsAreReachedWhenLibopenmptReachesThem) {
  ExpectPositionsAsLibopenmpt(*module_, "");
}

// Tempo 126 is 50.4 ticks a second to a tracker and 50 to the player: 0.8 %
// apart, more than the comparison allows unless the whole ticks are counted.
TEST(SongTiming, TempoChangesAndBreaksAsLibopenmptAfterWholeTicks) {
  Module module = MakeModule(ModuleFormat::MK, 6);
  SetCell(module, 0, 0, 1, Command(0xF, 0x7E));
  SetCell(module, 1, 40, 2, Command(0xD, 0x16));
  SetCell(module, 2, 0, 1, Command(0xF, 0x04));
  SetCell(module, 3, 10, 1, Command(0xF, 0xA0));
  SetCell(module, 3, 20, 2, Command(0xB, 0x05));
  SetCell(module, 5, 8, 1, Command(0xF, 0x53));
  for (int p = 0; p < 6; ++p) SetCell(module, p, 0, 0, Note(428, 1));
  ExpectPositionsAsLibopenmpt(module, "");
}

}  // namespace
}  // namespace gustest
