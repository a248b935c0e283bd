// The row sequencer: order list, restart rule, jumps and breaks, and what a
// cell's sample number and note do to the channel.
#include <gtest/gtest.h>

#include "player_modules.h"

namespace gustest {
namespace {

// Each pattern lasts one row: a break on its first row.
Module OneRowPatterns(int patterns) {
  std::vector<SampleRecipe> samples(static_cast<size_t>(patterns));
  Module module = MakeModule(ModuleFormat::MK, patterns, samples);
  for (int p = 0; p < patterns; ++p) {
    SetCell(module, p, 0, 0, Note(428, uint8_t(p + 1)));
    SetCell(module, p, 0, 3, Command(0xD, 0x00));
  }
  return module;
}

// The pattern and row of the row the last row tick read.
struct RowRead {
  uint32_t pattern;
  uint32_t row;
  bool operator==(const RowRead&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RowRead& read) {
  return out << "pattern " << read.pattern << " row " << read.row;
}

// PatternCursor is a byte offset that already points behind the row just read, hence the minus 1.
// With 4 channels a row is 16 bytes: a cursor of 5392 is 337 rows, less 1 is 336, which splits
// into pattern 5 and row 16. A cursor of 0 would make the subtraction wrap, so a row tick must
// have run first.
RowRead LastRowRead(PlayerRun& run) {
  uint32_t rowBytes = run.player().module.ChannelCount * 4u;
  uint32_t cell = run.player().PatternCursor / rowBytes - 1;
  return {cell / 64, cell % 64};
}

struct RestartCase {
  uint8_t restartPosition;
  std::vector<uint16_t> samplesHeard;  // the sample number of each row, i.e. its pattern + 1
};

class SequencerRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(SequencerRestart, TheSongGoesOnAtTheRestartPosition) {
  Module module = OneRowPatterns(3);
  module.restartPosition = GetParam().restartPosition;
  module.order[5] = 1;
  PlayerRun run(module);
  std::vector<uint16_t> heard;
  for (size_t row = 0; row < GetParam().samplesHeard.size(); ++row) {
    // At the starting speed of 6 a row lasts six ticks, the first of them the row tick.
    for (int tick = 0; tick < 6; ++tick) run.runToNextTick();
    heard.push_back(run.channel(0).sampleNumber);
  }
  EXPECT_EQ(heard, GetParam().samplesHeard);
}

// 127 and 120 start the song again from position 0, while 2 and 1 are taken as given. Position 5
// holds pattern 1, so sample 2 is heard; position 6 is past the song again, and the rule applies
// anew after each row.
INSTANTIATE_TEST_SUITE_P(
    Positions, SequencerRestart,
    ::testing::Values(RestartCase{127, {1, 2, 3, 1, 2, 3, 1}}, RestartCase{120, {1, 2, 3, 1, 2, 3, 1}},
                      RestartCase{2, {1, 2, 3, 3, 3, 3}}, RestartCase{1, {1, 2, 3, 2, 3, 2, 3}},
                      // Below 120 but past the song: that position again and again.
                      RestartCase{5, {1, 2, 3, 2, 2, 2}}),
    [](const auto& info) { return "Restart" + std::to_string(info.param.restartPosition); });

// Speed 1 makes each tick a row tick. The jump picks position 5, and the break's digits 1 and 6
// mean row 16, not 22. OrderPosition is 6 afterwards because reading a position already moves on
// to the next.
TEST(Sequencer, JumpAndBreakInOneRowMeetAtTheJumpsPositionAndTheBreaksRow) {
  Module module = MakeModule(ModuleFormat::MK, 8);
  SetCell(module, 0, 0, 1, Command(0xB, 5));
  SetCell(module, 0, 0, 2, Command(0xD, 0x16));
  SetCell(module, 0, 0, 0, Command(0xF, 1));
  PlayerRun run(module);
  run.runToNextTick();
  EXPECT_EQ(LastRowRead(run), (RowRead{0, 0}));
  run.runToNextTick();
  EXPECT_EQ(LastRowRead(run), (RowRead{5, 16}));
  EXPECT_EQ(run.player().OrderPosition, 6);
  for (int row = 17; row < 64; ++row) run.runToNextTick();
  EXPECT_EQ(LastRowRead(run), (RowRead{5, 63}));
  run.runToNextTick();
  EXPECT_EQ(LastRowRead(run), (RowRead{6, 0}));
}

TEST(Sequencer, AJumpPastTheSongTakesTheRestartRule) {
  Module module = MakeModule(ModuleFormat::MK, 3);
  module.restartPosition = 1;
  SetCell(module, 0, 0, 0, Command(0xF, 1));
  SetCell(module, 0, 0, 1, Command(0xB, 0xFF));
  PlayerRun run(module);
  run.runToNextTick();
  run.runToNextTick();
  EXPECT_EQ(LastRowRead(run), (RowRead{1, 0}));
}

struct BreakCase {
  ModuleFormat format;
  uint8_t param;
  uint32_t row;
};

class SequencerBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(SequencerBreak, TheNextPatternStartsAtTheBreaksRow) {
  Module module = MakeModule(GetParam().format, 2);
  int last = module.channels() - 1;
  // The break sits in the last channel, so with 6 and 8 channels it is found only if the whole row
  // is read.
  SetCell(module, 0, 0, last, Command(0xD, GetParam().param));
  SetCell(module, 0, 0, 0, Command(0xF, 1));
  // A note on the break's row, and one on the row before that must not be read.
  uint32_t row = GetParam().row;
  SetCell(module, 1, int(row), last, Note(214, 1));
  if (row > 0) SetCell(module, 1, int(row - 1), last, Note(428, 1));
  PlayerRun run(module);
  run.runToNextTick();
  run.runToNextTick();
  EXPECT_EQ(LastRowRead(run), (RowRead{1, row}));
  uint32_t rowBytes = uint32_t(module.channels()) * 4;
  // Pattern 1 begins 64 rows in, and the cursor stands one row past the row read: with 8 channels
  // and row 10 that is 2048 + 352 = 2400.
  EXPECT_EQ(run.player().PatternCursor, 64 * rowBytes + (row + 1) * rowBytes);
  EXPECT_EQ(run.channel(last).period, 214);
  EXPECT_EQ(run.channel(last).sampleNumber, 1);
}

// The parameter is read as two decimal digits, the high nibble times 10 plus the low one, even
// when the low one exceeds 9: 1A gives 10 + 10 = 20. 5F gives 65 and FF gives 165, and both are
// held at row 63.
INSTANTIATE_TEST_SUITE_P(
    Rows, SequencerBreak,
    ::testing::Values(BreakCase{ModuleFormat::MK, 0x10, 10}, BreakCase{ModuleFormat::SixChn, 0x10, 10},
                      BreakCase{ModuleFormat::EightChn, 0x10, 10}, BreakCase{ModuleFormat::MK, 0x15, 15},
                      BreakCase{ModuleFormat::MK, 0x1A, 20}, BreakCase{ModuleFormat::MK, 0x32, 32},
                      // Rows past the pattern's end start at its last row.
                      BreakCase{ModuleFormat::MK, 0x5F, 63}, BreakCase{ModuleFormat::MK, 0x64, 63},
                      BreakCase{ModuleFormat::EightChn, 0xFF, 63}),
    [](const auto& info) {
      return std::to_string(modsource::InfoOf(info.param.format).channels) + "Channels_D" +
             std::to_string(info.param.param);
    });

TEST(Sequencer, ASongLengthPastTheOrderTablePlaysTheWholeTable) {
  Module module = OneRowPatterns(2);
  // The order table has 128 entries, so the song has to end there although its length says 200.
  // Pattern 1 stands in the last entry alone, so sample 2 is heard once, in row 127. Restart
  // position 127 then means position 0; taken literally, it would play sample 2 again.
  module.songLength = 200;
  module.restartPosition = 127;
  for (int p = 0; p < 127; ++p) module.order[size_t(p)] = 0;
  module.order[127] = 1;
  PlayerRun run(module);
  for (int row = 0; row < 128; ++row) {
    for (int tick = 0; tick < 6; ++tick) run.runToNextTick();
    ASSERT_EQ(run.channel(0).sampleNumber, row == 127 ? 2 : 1) << "row " << row;
  }
  for (int tick = 0; tick < 6; ++tick) run.runToNextTick();
  EXPECT_EQ(run.channel(0).sampleNumber, 1);
  EXPECT_EQ(run.player().OrderPosition, 1);
}

// Two rows: the first sets the channel up, the second is looked at after its row tick.
gus::ChannelRecord AfterSecondRow(const Cell& first, const Cell& second,
                                  const std::vector<SampleRecipe>& samples = {{}, {}}) {
  Module module = MakeModule(ModuleFormat::MK, 1, samples);
  SetCell(module, 0, 0, 0, first);
  SetCell(module, 0, 1, 0, second);
  PlayerRun run(module);
  // Six ticks play the first row, and the seventh is the second row's row tick.
  for (int tick = 0; tick < 7; ++tick) run.runToNextTick();
  return run.channel(0);
}

TEST(SequencerCell, AnInstrumentWithoutANoteTakesTheSampleButNotThePitch) {
  SampleRecipe quiet{2000, 30};
  gus::ChannelRecord channel = AfterSecondRow(Note(428, 1), Note(0, 2), {{}, quiet});
  EXPECT_EQ(channel.volume, 30);
  EXPECT_EQ(channel.trigger, gus::TriggerInstrument);
  EXPECT_EQ(channel.sampleNumber, 2);
  EXPECT_EQ(channel.previousSample, 1);
  EXPECT_EQ(channel.period, 428);
  EXPECT_EQ(channel.sampleEnd, 2000);
}

// Looked at on the row tick, before an effect tick could slide the period from 214 towards 428.
TEST(SequencerCell, ANoteWithTonePortamentoOnlySetsTheTarget) {
  for (uint8_t command : {uint8_t(3), uint8_t(5)}) {
    gus::ChannelRecord channel = AfterSecondRow(Note(214, 1), Note(428, 2, command, 0));
    EXPECT_EQ(channel.portaTarget, 428);
    EXPECT_EQ(channel.period, 214);
    EXPECT_EQ(channel.trigger, gus::TriggerInstrument) << "the sample is still taken";
    EXPECT_EQ(channel.sampleNumber, 2);
  }
}

// ED3 delays the note by three ticks. Tick 0 finds the target and leaves the period at 0, ticks 1
// and 2 leave the trigger empty, and tick 3 sets the trigger, the period and the frequency.
TEST(SequencerCell, ADelayedNoteStartsOnItsTick) {
  Module module = MakeModule(ModuleFormat::MK, 1);
  SetCell(module, 0, 0, 0, Note(428, 1, 0xE, 0xD3));
  PlayerRun run(module);
  run.runToNextTick();
  EXPECT_EQ(run.channel(0).trigger, gus::TriggerNone);
  EXPECT_EQ(run.channel(0).portaTarget, 428);
  EXPECT_EQ(run.channel(0).period, 0);
  run.runToNextTick();
  run.runToNextTick();
  EXPECT_EQ(run.channel(0).trigger, gus::TriggerNone);
  run.runToNextTick();
  EXPECT_EQ(run.channel(0).trigger, gus::TriggerNote);
  EXPECT_EQ(run.channel(0).period, 428);
  EXPECT_EQ(run.channel(0).frequency, run.player().card.FrequencyTable[428]);
}

// A header volume of 64 is capped at 63. Loop start and length count 2-byte words, and a looped
// sample ends where its loop ends: start 50 and length 2 give 100 + 4 = 104, not 1000.
TEST(SequencerCell, SampleHeaderVolumeAndLoop) {
  struct Case {
    SampleRecipe sample;
    uint16_t volume, loopMode, sampleEnd;
  };
  const Case cases[] = {
      {{1000, 64}, 63, 0, 1000},
      {{1000, 40, 0, 50, 1}, 40, 0, 1000},     // a 2-byte loop plays once
      {{1000, 40, 0, 50, 2}, 40, 8, 104},      // loop start 100, length 4 bytes
      {{1000, 40, 0, 0, 500}, 40, 8, 1000},
  };
  for (const Case& c : cases) {
    gus::ChannelRecord channel = AfterSecondRow(Cell{}, Note(428, 1), {c.sample});
    EXPECT_EQ(channel.volume, c.volume);
    EXPECT_EQ(channel.loopMode, c.loopMode);
    EXPECT_EQ(channel.sampleEnd, c.sampleEnd);
  }
}

// The cell's period is turned into a note number through the finetune-0 row, and that note's
// period is then taken from the sample's own row. 428 is note 12, which is 431 in row 15; 857
// counts as note 0, which is 907 in row 8.
TEST(SequencerCell, TheNoteIsFoundInTheSamplesFinetuneRow) {
  struct Case {
    uint16_t cellPeriod;
    uint8_t finetune;
    uint16_t portaTarget;
  };
  const Case cases[] = {
      {120, 1, 119},  // A#3 of row 1
      {50, 0, 113},   // below the table: B-3
      {428, 15, 431},
      {4095, 0, 856},  // beyond the table: C-1
      {857, 8, 907},
  };
  for (const Case& c : cases) {
    gus::ChannelRecord channel =
        AfterSecondRow(Cell{}, Note(c.cellPeriod, 1), {{1000, 64, c.finetune}});
    EXPECT_EQ(channel.portaTarget, c.portaTarget) << "period " << c.cellPeriod;
    EXPECT_EQ(channel.period, c.portaTarget);
  }
}

TEST(SequencerCell, AFinetuneBeyondTheTableTakesItsLowNibble) {
  Module module = MakeModule(ModuleFormat::MK, 1);
  SetCell(module, 0, 0, 0, Note(428, 1));
  PlayerRun run(module);
  // Changed after loading and before the first tick, so the row tick itself meets 17 hex and keeps
  // the 7.
  run.player().module.SampleTable[0].finetune = 0x17;
  run.runToNextTick();
  EXPECT_EQ(run.channel(0).finetune, 7);
  EXPECT_EQ(run.channel(0).period, 407);
}

// Number 32 is past the 31 samples, so sampleNumber stays 1 and previousSample stays 0, where a
// real change of sample would have made it 1. The note still starts, with the old sample.
TEST(SequencerCell, ASampleNumberBeyondTheTableNamesNoSample) {
  gus::ChannelRecord channel = AfterSecondRow(Note(428, 1), Note(214, 0x20));
  EXPECT_EQ(channel.sampleNumber, 1);
  EXPECT_EQ(channel.previousSample, 0);
  EXPECT_EQ(channel.period, 214);
  EXPECT_EQ(channel.trigger, gus::TriggerNote);
}

// Row 0 leaves the frequency at its last vibrato shift, and the empty row 1 has no command to set
// it back. The volume slide on row 2 does so, already on its row tick.
TEST(SequencerCell, PlainCommandsTakeBackAVibratoShiftOnTheRowTick) {
  Module module = MakeModule(ModuleFormat::MK, 1);
  SetCell(module, 0, 0, 0, Note(428, 1, 4, 0x48));
  SetCell(module, 0, 2, 0, Command(0xA, 0x01));
  PlayerRun run(module);
  for (int tick = 0; tick < 6; ++tick) run.runToNextTick();
  uint16_t shifted = run.channel(0).frequency;
  EXPECT_NE(shifted, run.player().card.FrequencyTable[428]);
  // An empty row keeps the shifted pitch for its whole length.
  for (int tick = 0; tick < 6; ++tick) {
    run.runToNextTick();
    EXPECT_EQ(run.channel(0).frequency, shifted);
  }
  run.runToNextTick();
  EXPECT_EQ(run.channel(0).frequency, run.player().card.FrequencyTable[428]);
}

}  // namespace
}  // namespace gustest
