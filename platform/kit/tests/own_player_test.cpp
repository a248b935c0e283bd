// The own mixer's player, tick by tick: a tiny module per effect command,
// and what the channel holds after each tick of the row.
#include <gtest/gtest.h>

#include "kit_core/player.h"
#include "kit_machine.h"
#include "test_module.h"

namespace {

using kit_test::Cell;

enum class Field { Period, Volume, Semitones, PeriodShift };

struct EffectCase {
  const char* name;
  std::vector<Cell> cells;  // on rows 0 and 1 of channel 0
  Field field;
  int firstTick;  // the first tick checked, counted from the song's start (speed 6)
  std::vector<int> expected;
  friend void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }
};

// Sixteenths of a period.
constexpr int P(int period) { return period * 16; }

const EffectCase Cases[] = {
    {"SlideUp1xx", {{0, 0, 1, 428, 0x1, 0x02}}, Field::Period, 0,
     {P(428), P(426), P(424), P(422), P(420), P(418)}},
    {"SlideDown2xx", {{0, 0, 1, 428, 0x2, 0x03}}, Field::Period, 0,
     {P(428), P(431), P(434), P(437), P(440), P(443)}},
    {"SlideStopsAtB3", {{0, 0, 1, 115, 0x1, 0x01}}, Field::Period, 0,
     {P(115), P(114), P(113), P(113), P(113), P(113)}},
    {"FineSlideDownE2x", {{0, 0, 1, 428, 0xE, 0x24}}, Field::Period, 0,
     {P(432), P(432), P(432), P(432), P(432), P(432)}},
    // Tone portamento from 428 towards 214, 8 periods a tick from the row's second tick.
    {"TonePortamento3xx", {{0, 0, 1, 428}, {1, 0, 0, 214, 0x3, 0x08}}, Field::Period, 6,
     {P(428), P(420), P(412), P(404), P(396), P(388)}},
    {"TonePortamentoStopsAtTheNote", {{0, 0, 1, 428}, {1, 0, 0, 404, 0x3, 0x10}}, Field::Period, 6,
     {P(428), P(412), P(404), P(404), P(404), P(404)}},
    {"VolumeSlideUpAxy", {{0, 0, 1, 428, 0xA, 0x42}}, Field::Volume, 0, {40, 44, 48, 52, 56, 60}},
    {"VolumeSlideDownAxy", {{0, 0, 1, 428, 0xA, 0x05}}, Field::Volume, 0, {40, 35, 30, 25, 20, 15}},
    {"VolumeSlideStopsAt64", {{0, 0, 1, 428, 0xA, 0xF0}}, Field::Volume, 0, {40, 55, 64, 64, 64, 64}},
    {"SetVolumeCxx", {{0, 0, 1, 428, 0xC, 20}}, Field::Volume, 0, {20, 20, 20, 20, 20, 20}},
    {"FineVolumeUpEAx", {{0, 0, 1, 428, 0xE, 0xA3}}, Field::Volume, 0, {43, 43, 43, 43, 43, 43}},
    {"FineVolumeDownEBx", {{0, 0, 1, 428, 0xE, 0xB7}}, Field::Volume, 0, {33, 33, 33, 33, 33, 33}},
    {"NoteCutECx", {{0, 0, 1, 428, 0xE, 0xC3}}, Field::Volume, 0, {40, 40, 40, 0, 0, 0}},
    // The whole cell waits for its tick.
    {"NoteDelayEDx", {{0, 0, 1, 428, 0xE, 0xD2}}, Field::Period, 0, {0, 0, P(428), P(428), P(428), P(428)}},
    {"Arpeggio0xy", {{0, 0, 1, 428, 0x0, 0x47}}, Field::Semitones, 0, {0, 4, 7, 0, 4, 7}},
    // Half a sine over 32 steps, depth 4: 255 x 4 / 128 periods at the peak.
    {"Vibrato4xy", {{0, 0, 1, 428, 0x4, 0x44}}, Field::PeriodShift, 0, {0, 0, 3 * 16, 5 * 16, 7 * 16, 7 * 16}},
};

class PlayerEffect : public ::testing::TestWithParam<EffectCase> {};

int FieldOf(const vmk::Player& player, Field field) {
  const vmk::Channel& channel = player.channels[0];
  switch (field) {
    case Field::Period:
      return channel.period;
    case Field::Volume:
      return channel.volume;
    case Field::Semitones:
      return channel.semitones;
    case Field::PeriodShift:
      return channel.periodShift;
  }
  return -1;
}

// A module of one looped sample at volume 40 and the case's cells.
struct PlayerOnModule {
  explicit PlayerOnModule(const std::vector<Cell>& cells, std::vector<uint8_t> orders = {0}) {
    kit_test::ModulePlan plan;
    kit_test::SampleData sample;
    for (int i = 0; i < 64; ++i) sample.data.push_back(int8_t(i * 4 - 128));
    sample.volume = 40;
    sample.loopLength = 32;
    plan.samples = {sample};
    plan.patterns = {cells, {}, {}};
    plan.orders = orders;
    EXPECT_EQ(vmk::LoadModuleBlocks(machine.putFile("song.mod", kit_test::WriteModule(plan)).c_str(), blocks), 0);
    vmk::ReadSong(blocks, song);
    vmk::StartPlayer(player, song, 3990);
  }
  ~PlayerOnModule() { vmk::FreeModuleBlocks(blocks); }

  // Plays the next tick whole.
  void tick() {
    vmk::StereoSample frames[256];
    vmk::RenderFrames(player, frames, 1);
    vmk::RenderFrames(player, frames, player.framesLeftInTick);
  }

  kit_test::KitMachine machine;
  vmk::ModuleBlocks blocks;
  vmk::Song song;
  vmk::Player player;
};

TEST_P(PlayerEffect, EachTickAsTheTableSays) {
  const EffectCase& c = GetParam();
  PlayerOnModule module(c.cells);
  for (int tick = 0; tick < c.firstTick; ++tick) module.tick();
  for (size_t i = 0; i < c.expected.size(); ++i) {
    module.tick();
    EXPECT_EQ(FieldOf(module.player, c.field), c.expected[i]) << "tick " << c.firstTick + int(i);
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, PlayerEffect, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the song is after each row: speed, breaks, jumps, loops and delays.
struct PositionCase {
  const char* name;
  std::vector<Cell> cells;
  std::vector<uint8_t> orders;
  std::vector<std::pair<int, int>> rows;  // order and row of each row played, from the start
  friend void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }
};

const PositionCase Positions[] = {
    {"PlainRows", {{0, 0, 1, 428}}, {0, 1}, {{0, 0}, {0, 1}, {0, 2}}},
    {"PatternBreakDxxToDecimalRow", {{0, 0, 1, 428, 0xD, 0x12}}, {0, 1}, {{0, 0}, {1, 12}, {1, 13}}},
    {"PositionJumpBxx", {{0, 0, 1, 428, 0xB, 0x02}}, {0, 1, 2}, {{0, 0}, {2, 0}, {2, 1}}},
    {"JumpAndBreakInOneRow", {{0, 0, 1, 428, 0xB, 0x02}, {0, 1, 0, 0, 0xD, 0x05}}, {0, 1, 2}, {{0, 0}, {2, 5}}},
    {"PatternLoopE6xPlaysItsRowsAgain",
     {{0, 0, 1, 428, 0xE, 0x60}, {1, 0, 0, 0, 0xE, 0x62}},
     {0},
     {{0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 2}}},
    {"BreakPastTheLastPositionGoesBackToTheStart", {{0, 0, 1, 428, 0xD, 0x00}}, {0}, {{0, 0}, {0, 0}, {0, 0}}},
};

class PlayerPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PlayerPosition, RowsFollowInThisOrder) {
  const PositionCase& c = GetParam();
  PlayerOnModule module(c.cells, c.orders);
  for (size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(module.player.order, c.rows[i].first) << "row " << i;
    EXPECT_EQ(module.player.row, c.rows[i].second) << "row " << i;
    do module.tick();
    while (module.player.tick != 0 || module.player.repeatingRow);
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, PlayerPosition, ::testing::ValuesIn(Positions),
                         [](const auto& info) { return std::string(info.param.name); });

// Fxx below 32 sets the ticks of a row, from 32 the tempo: 2.5 / tempo s a tick.
TEST(PlayerSpeed, SpeedAndTempoFromFxx) {
  PlayerOnModule speed({{0, 0, 1, 428, 0xF, 0x03}});
  for (int i = 0; i < 3; ++i) speed.tick();
  EXPECT_EQ(speed.player.row, 1) << "three ticks a row";
  PlayerOnModule tempo({{0, 0, 1, 428, 0xF, 250}});
  tempo.tick();
  tempo.tick();
  EXPECT_EQ(tempo.player.framesLeftInTick, 0);
  vmk::StereoSample frame;
  vmk::RenderFrames(tempo.player, &frame, 1);
  EXPECT_EQ(tempo.player.framesLeftInTick + 1, 3990 * 5 / (2 * 250)) << "the new tempo from the next tick";
}

// Retrigger E9x starts the sample again on every x-th tick.
TEST(PlayerRetrigger, RestartsTheSampleEveryXthTick) {
  PlayerOnModule module({{0, 0, 1, 428, 0xE, 0x92}});
  std::vector<uint32_t> positions;
  for (int tick = 0; tick < 6; ++tick) {
    module.tick();
    positions.push_back(module.player.voices[0].position);
  }
  EXPECT_EQ(positions[2], positions[0]);
  EXPECT_EQ(positions[4], positions[0]);
  EXPECT_NE(positions[1], positions[0]);
  EXPECT_NE(positions[3], positions[0]);
}

}  // namespace
