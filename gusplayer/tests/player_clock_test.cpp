// The player's clock: when ticks, rows, voice passes and chained calls come.
#include <gtest/gtest.h>

#include "effects.h"
#include "player_modules.h"

namespace gustest {
namespace {

// The log of a call with no player work: a single byte write of 20h to port 20h, which ends the
// interrupt.
const std::vector<std::string> OnlyEndOfInterrupt = {"W8 020 20"};

// Channel 0 gets a note in each row, so its period going from 0 to 428 marks the first row played.
Module OneNotePerRow() {
  Module module = MakeModule(ModuleFormat::MK, 1);
  for (int row = 0; row < 64; ++row) SetCell(module, 0, row, 0, Note(428, 1));
  return module;
}

// At 1000 calls and 50 ticks a second a tick takes 20 calls, but the rounded-down TickStep sums to
// 0xFFFFFFF0 after 20, so the first carry comes on call 21. Six ticks of 20 calls then put the
// second row on call 141. RowIndex is 64 before the first row, then names the row after the one
// just played.
TEST(PlayerClock, FirstRowOnCall21AndTheSecond120CallsLater) {
  PlayerRun run(OneNotePerRow());
  run.runCalls(20);
  EXPECT_EQ(run.player().RowIndex, 64);
  EXPECT_EQ(run.channel(0).period, 0);
  run.runCalls(1);
  EXPECT_EQ(run.player().RowIndex, 1);
  EXPECT_EQ(run.channel(0).period, 428);
  run.runCalls(119);
  EXPECT_EQ(run.player().RowIndex, 1);
  run.runCalls(1);
  EXPECT_EQ(run.player().RowIndex, 2);
  EXPECT_EQ(run.calls(), 141u);
}

TEST(PlayerClock, VoicePassesOfTheFirstRowOnCalls25And26) {
  PlayerRun run(OneNotePerRow());
  run.runCalls(27);
  for (uint32_t call = 1; call <= 24; ++call)
    EXPECT_EQ(run.log().callLines(call), OnlyEndOfInterrupt) << "call " << call;
  // Ramp-down pass: voice 0 selected, its ramp stopped and sent to silence.
  std::vector<std::string> rampDown = run.log().callLines(25);
  // The lines up to index 3 are read below, so a shorter log has to stop the test here.
  ASSERT_GT(rampDown.size(), 3u);
  EXPECT_EQ(rampDown[1], "W8 342 00");
  EXPECT_EQ(rampDown[2], "W8 343 0D");
  EXPECT_EQ(rampDown[3], "W8 345 03");
  // Voice pass: every voice gets its frequency; the note's voice starts.
  std::vector<std::string> voicePass = run.log().callLines(26);
  int frequencyWrites = 0;
  // Writing the bound as i + 1 keeps it valid for an empty log, where size() - 1 would wrap. The
  // expected 4 is the channel count of an M.K. module, not the number of sounding notes.
  for (size_t i = 0; i + 1 < voicePass.size(); ++i)
    frequencyWrites += voicePass[i] == "W8 343 01";
  EXPECT_EQ(frequencyWrites, 4);
  EXPECT_EQ(run.log().callLines(27), OnlyEndOfInterrupt);
}

// Dividing 1000 calls a second by 55 gives about 18.2, the rate of the BIOS clock. The count stays
// 0 through call 54, becomes 1 on call 55 and reaches 10 on call 550.
TEST(PlayerClock, OneCallIn55GoesOnToThePreviousHandler) {
  PlayerRun run(OneNotePerRow());
  // The clock need not start at zero, so only the difference is compared.
  uint32_t startTicks = run.machine().machine().timeOfDayTicks();
  for (uint32_t call = 1; call <= 550; ++call) {
    run.runCalls(1);
    uint32_t chained = run.machine().machine().timeOfDayTicks() - startTicks;
    ASSERT_EQ(chained, call / 55) << "call " << call;
  }
}

TEST(PlayerClock, SpeedOneMakesEveryTickARowTick) {
  Module module = OneNotePerRow();
  SetCell(module, 0, 0, 1, Command(0xF, 0x01));
  // A volume slide that would be heard on any effect tick.
  for (int row = 1; row < 64; ++row) SetCell(module, 0, row, 0, Note(428, 1, 0xA, 0x0F));
  PlayerRun run(module);
  for (uint16_t row = 1; row <= 20; ++row) {
    run.runToNextTick();
    EXPECT_EQ(run.player().RowIndex, row);
    EXPECT_EQ(run.channel(0).volume, 63) << "row " << row;
    EXPECT_EQ(run.channel(0).tickInRow, 0);
  }
  EXPECT_EQ(run.player().Speed, 1);
}

// The step is the fraction of a tick that passes per call, scaled to 2^32 and rounded down. The
// shift needs 64 bits; 50 ticks give 0x0CCCCCCC.
uint32_t ExpectedTickStep(uint64_t ticksPerSecond) {
  return uint32_t((ticksPerSecond << 32) / 1000);
}

// The expected rates are param * 2 / 5 rounded down: 0x7E is 126, giving 50.4 and so 50, the same
// as 0x7D.
struct TempoCase {
  uint8_t param;
  uint64_t ticksPerSecond;
};

class PlayerTempo : public ::testing::TestWithParam<TempoCase> {};

TEST_P(PlayerTempo, TickStepCountsWholeTicksPerSecond) {
  Module module = OneNotePerRow();
  SetCell(module, 0, 0, 1, Command(0xF, GetParam().param));
  PlayerRun run(module);
  // This tick plays row 0, whose F command sets the tempo.
  run.runToNextTick();
  EXPECT_EQ(run.player().TickStep, ExpectedTickStep(GetParam().ticksPerSecond));
  // The new rate holds from the next call on.
  uint32_t first = run.runToNextTick();
  uint32_t ticks = 0;
  // The window of 1000 calls is one second. The last runToNextTick can overshoot it, which is why
  // the count may be off by one.
  while (run.calls() < first + 1000) {
    run.runToNextTick();
    ++ticks;
  }
  EXPECT_NEAR(double(ticks), double(GetParam().ticksPerSecond), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Tempos, PlayerTempo,
                         ::testing::Values(TempoCase{0x20, 12}, TempoCase{0x7D, 50},
                                           TempoCase{0x7E, 50}, TempoCase{0x96, 60},
                                           TempoCase{0xFF, 102}),
                         [](const auto& info) { return "F" + std::to_string(info.param.param); });

TEST(PlayerTempo, StartRateIs50TicksASecond) {
  EXPECT_EQ(gus::TickStepForRate(50), 0x0CCCCCCCu);
  PlayerRun run(OneNotePerRow());
  EXPECT_EQ(run.player().TickStep, 0x0CCCCCCCu);
}

TEST(PlayerTempo, F00ChangesNothingAndF1FSetsSpeed31) {
  Module module = OneNotePerRow();
  SetCell(module, 0, 0, 1, Command(0xF, 0x00));
  SetCell(module, 0, 1, 1, Command(0xF, 0x1F));
  PlayerRun run(module);
  run.runToNextTick();
  EXPECT_EQ(run.player().Speed, 6);
  EXPECT_EQ(run.player().TickStep, 0x0CCCCCCCu);
  // Row 0 still lasts its six ticks, so the sixth from here plays row 1. A param below 0x20 sets
  // the speed, and the countdown already starts from the new 31 in that same row.
  for (int tick = 0; tick < 6; ++tick) run.runToNextTick();
  EXPECT_EQ(run.player().Speed, 31);
  EXPECT_EQ(run.player().TickCountdown, 31);
}

}  // namespace
}  // namespace gustest
