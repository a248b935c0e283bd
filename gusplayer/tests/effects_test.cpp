// The effect commands, one table: the rows before the checked row set the
// channel up; the checked value is read after the row tick and after each
// effect tick of the last row.
#include <gtest/gtest.h>

#include "player_modules.h"

namespace gustest {
namespace {

enum class Field {
  Period,
  SoundingPeriod,  // `frequency`, given as the period whose FrequencyTable entry it is
  Volume,
  Trigger,
  VibratoPos,
  SampleOffset,
  ArpPeriods,      // the three arpeggio periods as base * 1000000 + x * 1000 + y
};

// The last of `rows` is the one checked; a state it needs from before, such as a remembered slide
// speed, is set by the rows ahead of it. The length of `expected` decides how many ticks are
// watched, so it may stop before the row ends.
struct EffectCase {
  std::string name;
  std::vector<Cell> rows;  // channel 0, from row 0
  Field field;
  std::vector<int> expected;  // after the row tick, then after effect ticks 1, 2, ...
  SampleRecipe sample = {};
  uint8_t speed = 6;
};

int Read(gus::GusPlayer& player, const gus::ChannelRecord& channel, Field field) {
  switch (field) {
    case Field::Period:
      return channel.period;
    case Field::SoundingPeriod:
      // The search goes upward and stops at the first match, so where several periods share a
      // frequency the lowest from 108 on is the answer.
      for (int period = 108; period < 909; ++period)
        if (player.card.FrequencyTable[period] == channel.frequency) return period;
      // No period matches: silence reads as 0, and another frequency comes back negated, so it
      // can't be taken for a period and still shows its value in the failure message.
      return channel.frequency == 0 ? 0 : -int(channel.frequency);
    case Field::Volume:
      return channel.volume;
    case Field::Trigger:
      return channel.trigger;
    case Field::VibratoPos:
      return channel.vibratoPos;
    case Field::SampleOffset:
      return channel.sampleOffset;
    case Field::ArpPeriods:
      // Packs three periods into nine decimal digits: 428, 339 and 285 give 428339285. The second
      // and third must stay below 1000 or they would spill into the digits to their left; the
      // largest case, 907720604, still fits a 32-bit int.
      return channel.arpPeriods[0] * 1000000 + channel.arpPeriods[1] * 1000 + channel.arpPeriods[2];
  }
  return -1;
}

// Nearby periods can share a frequency value; the table's first one is named.
int Sounding(int period, gus::GusPlayer& player) {
  // Only the frequency is set, as that is all Read looks at for this field. `period` indexes the
  // table directly, so it must lie within it.
  return Read(player, gus::ChannelRecord{.frequency = player.card.FrequencyTable[period]},
              Field::SoundingPeriod);
}

class Effects : public ::testing::TestWithParam<EffectCase> {};

TEST_P(Effects, RecordAfterEachTick) {
  const EffectCase& c = GetParam();
  Module module = MakeModule(ModuleFormat::MK, 1, {c.sample});
  for (size_t row = 0; row < c.rows.size(); ++row) SetCell(module, 0, int(row), 0, c.rows[row]);
  // The speed goes on channel 3, which leaves the command of channel 0 in row 0 to the effect
  // under test.
  SetCell(module, 0, 0, 3, Command(0xF, c.speed));
  PlayerRun run(module);
  // Each row lasts `speed` ticks, so after this the next tick is the row tick of the last row: 2
  // rows at speed 16 skip 16 ticks, 3 rows at speed 6 skip 12. The subtraction is unsigned, so a
  // case needs at least one row.
  for (size_t tick = 0; tick < (c.rows.size() - 1) * c.speed; ++tick) run.runToNextTick();
  std::vector<int> seen;
  for (size_t tick = 0; tick < c.expected.size(); ++tick) {
    run.runToNextTick();
    seen.push_back(Read(run.player(), run.channel(0), c.field));
  }
  std::vector<int> expected = c.expected;
  // Expected periods go through the same lookup as the seen ones; otherwise a period that shares
  // its frequency with a lower one would fail though it sounds the same. 0 stands for silence and
  // is kept.
  if (c.field == Field::SoundingPeriod)
    for (int& period : expected) period = period ? Sounding(period, run.player()) : 0;
  EXPECT_EQ(seen, expected);
}

// Length, volume, then finetune as the module's four-bit value: in two's complement 15 is -1 and 8
// is -8.
const SampleRecipe FinetuneMinus1{1000, 64, 15};
const SampleRecipe FinetuneMinus8{1000, 64, 8};
const SampleRecipe Volume20{1000, 20};
const SampleRecipe Volume40{1000, 40};

// Sums behind some rows: tone portamento 310 adds 16 a tick from 214, reaches 422 after 13 effect
// ticks and is then held at its target 428. For 300 after 308 the row before has already made 5
// slides of 8, so the checked row begins at 254. Vibrato 4A8 moves the position by 4 * 10 a tick
// and wraps at 256, so 240 is followed by 24. Offset 904 asks for byte 1024 of a 1000-byte sample
// and gets 999. Volumes end at 63, so C40, which is 64, gives 63.
const EffectCase Cases[] = {
    {"Arpeggio047OnC2", {Note(428, 1, 0, 0x47)}, Field::ArpPeriods, {428339285}},
    {"Arpeggio047Sounds", {Note(428, 1, 0, 0x47)}, Field::SoundingPeriod,
     {428, 339, 285, 428, 339, 285}},
    {"Arpeggio0FFHeldAtB3", {Note(127, 1, 0, 0xFF)}, Field::ArpPeriods, {127113113}},
    {"Arpeggio047FinetuneMinus1", {Note(428, 1, 0, 0x47)}, Field::ArpPeriods, {457363305},
     FinetuneMinus1},
    {"Arpeggio047FinetuneMinus1Sounds", {Note(428, 1, 0, 0x47)}, Field::SoundingPeriod,
     {431, 363, 305, 457}, FinetuneMinus1},
    // Finetune -8 plays C-1 at 907, beyond PeriodToNote: taken as C-1.
    {"Arpeggio047AboveThePeriodTable", {Note(856, 1, 0, 0x47)}, Field::ArpPeriods, {907720604},
     FinetuneMinus8},
    {"Arpeggio000WithoutNoteKeepsThePitch", {Note(428, 1, 4, 0x48), Command(0, 0)},
     Field::SoundingPeriod, {414, 414, 414}},
    {"PortamentoUpFromNothingStopsAtB3", {Command(0, 0), Note(0, 1, 1, 0x01)}, Field::Period,
     {0, 113, 113}},
    {"PortamentoUp", {Note(428, 1, 1, 0x20)}, Field::SoundingPeriod, {428, 396, 364, 332}},
    {"PortamentoDownStopsAtC1", {Note(808, 1, 2, 0x40)}, Field::Period, {808, 856, 856}},
    {"PortamentoDownFinetuneMinus8StopsAt907", {Note(856, 1, 2, 0x40)}, Field::Period,
     {907, 907}, FinetuneMinus8},
    {"TonePortamento310",
     {Note(214, 1), Note(428, 0, 3, 0x10)},
     Field::Period,
     {214, 230, 246, 262, 278, 294, 310, 326, 342, 358, 374, 390, 406, 422, 428, 428},
     {},
     16},
    {"TonePortamentoDownwards", {Note(428, 1), Note(214, 0, 3, 0x50)}, Field::Period,
     {428, 348, 268, 214, 214}},
    {"TonePortamento300NeverSetSlidesAtSpeed0", {Note(428, 1, 4, 0x48), Command(3, 0)},
     Field::SoundingPeriod, {414, 428, 428}},
    {"TonePortamento300RemembersTheSpeed",
     {Note(214, 1), Note(428, 0, 3, 0x08), Command(3, 0)},
     Field::Period,
     {254, 262, 270, 278}},
    {"Vibrato4A8Positions", {Note(428, 1, 4, 0xA8)}, Field::VibratoPos, {0, 40, 80, 120, 160, 200}},
    {"Vibrato4A8Sounds", {Note(428, 1, 4, 0xA8)}, Field::SoundingPeriod,
     {428, 415, 414, 425, 439, 443}},
    {"Vibrato400KeepsDepthAndSpeed", {Note(428, 1, 4, 0xA8), Command(4, 0)}, Field::VibratoPos,
     {200, 240, 24}},
    {"VibratoNewNoteRestartsThePosition", {Note(428, 1, 4, 0xA8), Note(428, 1, 4, 0)},
     Field::VibratoPos, {0, 40}},
    {"VolumeSlideA14XWins", {Note(428, 1, 0xA, 0x14)}, Field::Volume, {20, 21, 22, 23, 24, 25},
     Volume20},
    {"VolumeSlideA04", {Note(428, 1, 0xA, 0x04)}, Field::Volume, {20, 16, 12, 8, 4, 0}, Volume20},
    {"VolumeSlideAF0StopsAt63", {Note(428, 1, 0xA, 0xF0)}, Field::Volume, {40, 55, 63, 63},
     Volume40},
    {"TonePortamentoVolumeSlide514", {Note(428, 1, 5, 0x14)}, Field::Volume,
     {20, 17, 14, 11, 8, 5}, Volume20},
    {"TonePortamentoVolumeSlideUsesTheRememberedSpeed",
     {Note(214, 1), Note(428, 0, 3, 0x10), Command(5, 0x00)},
     Field::Period,
     {294, 310, 326}},
    {"VibratoVolumeSlide6", {Note(428, 1, 4, 0xA8), Command(6, 0x02)}, Field::Volume,
     {40, 38, 36}, Volume40},
    {"VibratoVolumeSlide6Vibrates", {Note(428, 1, 4, 0xA8), Command(6, 0x02)},
     Field::VibratoPos, {200, 240, 24}, Volume40},
    {"SampleOffset903", {Note(428, 1, 9, 0x03)}, Field::SampleOffset, {768}},
    {"SampleOffset904PastTheEnd", {Note(428, 1, 9, 0x04)}, Field::SampleOffset, {999}},
    {"SampleOffset900IsNone", {Note(428, 1, 9, 0x00)}, Field::SampleOffset, {0}},
    {"SampleOffsetWithoutASampleIsNone", {Command(9, 0x02)}, Field::SampleOffset, {0}},
    {"SetVolumeC40", {Note(428, 1, 0xC, 0x40)}, Field::Volume, {63}},
    {"SetVolumeC7F", {Note(428, 1, 0xC, 0x7F)}, Field::Volume, {63}},
    {"SetVolumeC10", {Note(428, 1, 0xC, 0x10)}, Field::Volume, {16, 16}},
    {"FinePortamentoUpE15", {Note(428, 1, 0xE, 0x15)}, Field::Period, {423, 423}},
    {"FinePortamentoUpE1FStopsAtB3", {Note(120, 1, 0xE, 0x1F)}, Field::Period, {113}},
    {"FinePortamentoDownE25", {Note(428, 1, 0xE, 0x25)}, Field::SoundingPeriod, {433, 433}},
    {"FineVolumeUpEA5StopsAt63", {Note(428, 1, 0xE, 0xA5)}, Field::Volume, {63}, {1000, 60}},
    {"FineVolumeDownEB5StopsAt0", {Note(428, 1, 0xE, 0xB5)}, Field::Volume, {0}, {1000, 3}},
    {"RetriggerE93AtSpeed8", {Note(428, 1, 0xE, 0x93)}, Field::Trigger, {2, 0, 0, 2, 0, 0, 2, 0},
     {}, 8},
    {"RetriggerE90NeverFires", {Note(428, 1), Command(0xE, 0x90)}, Field::Trigger,
     {0, 0, 0, 0, 0, 0}},
    {"NoteCutEC2", {Note(428, 1, 0xE, 0xC2)}, Field::Period, {428, 428, 0, 0, 0, 0}},
    {"NoteCutEC2KeepsTheVolume", {Note(428, 1, 0xE, 0xC2)}, Field::Volume, {40, 40, 40, 40},
     Volume40},
    {"NoteCutEC2Silences", {Note(428, 1, 0xE, 0xC2)}, Field::SoundingPeriod, {428, 428, 0, 0}},
    {"NoteDelayED3WithoutNoteRestartsTheLastNote", {Note(428, 1), Command(0xE, 0xD3)},
     Field::Trigger, {0, 0, 0, 2, 0, 0}},
    {"NoteDelayED6AtSpeed6NeverStarts", {Note(428, 1, 0xE, 0xD6)}, Field::Trigger,
     {0, 0, 0, 0, 0, 0}},
    {"PortamentoUp100AfterVibratoTakesBackTheShift", {Note(428, 1, 4, 0x48), Command(1, 0)},
     Field::SoundingPeriod, {414, 428, 428}},
    {"TremoloIsNotCarriedOut", {Note(428, 1, 7, 0x48)}, Field::Volume, {40, 40, 40}, Volume40},
};

// gtest accepts only letters, digits and underscores in these names, and each must be unique in
// the table.
INSTANTIATE_TEST_SUITE_P(Table, Effects, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gustest
