// The card layer's port sequences, recorded on a bus without a card.
#include <gtest/gtest.h>

#include "card_port_recorder.h"
#include "emu/machine.h"
#include "gus_card.h"

namespace cardtest {
namespace {

// A machine without a card, its port accesses recorded.
class RecordedPorts {
 protected:
  RecordedPorts() { machine_.ports().setObserver(&recorder_); }
  // recorder_ is declared after machine_ and so destroyed before it; taking the observer off here
  // keeps the machine from holding a pointer to a dead recorder.
  ~RecordedPorts() { machine_.ports().setObserver(nullptr); }

  void expectAccesses(const Expected& expected) {
    const std::vector<Access>& got = recorder_.accesses;
    // Only the common part is compared access by access, so the loop never runs past the shorter
    // list; the size check then reports missing or surplus accesses.
    size_t common = std::min(got.size(), expected.accesses.size());
    for (size_t i = 0; i < common; ++i) EXPECT_EQ(got[i], expected.accesses[i]) << "access " << i;
    EXPECT_EQ(got.size(), expected.accesses.size());
  }

  emu::Machine machine_;
  emu::BindScope bind_{machine_};
  PortRecorder recorder_;
  gus::GusCard card_;
};

class CardLayer : public ::testing::Test, protected RecordedPorts {};

TEST_F(CardLayer, GusInitAt240hWritesTheCardsStartUpSequence) {
  // A base other than the 220h that card_ starts with shows that the ports are computed from
  // BasePort.
  card_.BasePort = 0x240;
  gus::GusInit(card_);

  Expected e(0x240);
  e.reg8(0x4C, 0x00);
  e.delay();
  e.reg8(0x4C, 0x01);
  e.delay();
  e.reg8(0x41, 0x00);
  e.reg8(0x45, 0x00);
  e.reg8(0x49, 0x00);
  e.reg8(0x0E, 0xD3);
  e.in8(0x006);
  e.read8(0x41);
  e.read8(0x49);
  e.read8(0x8F);
  // The counter is an int so that it can reach -1 and end the loop; a uint8_t would wrap from 0 to
  // 255.
  for (int voice = 31; voice >= 0; --voice) {
    e.voice(uint8_t(voice));
    e.reg8(0x00, 0x03);
    e.reg8(0x0D, 0x03);
  }
  e.read8(0x41);
  e.read8(0x49);
  e.read8(0x8F);
  e.reg8(0x4C, 0x07);
  // Only voices 0..19 get these writes, not all 32; 4E20h is the GusVolumeTable entry for volume
  // 0.
  for (uint8_t voice = 0; voice < 20; ++voice) {
    e.voice(voice);
    e.reg8(0x06, 0x3F);
    e.reg16(0x09, 0x4E20);
  }
  expectAccesses(e);
  // Writes go to the register ports 342h..347h only; reads are the settle
  // reads of 240h, the interrupt status at 246h and register data at 345h.
  for (const Access& access : recorder_.accesses) {
    if (access.write)
      EXPECT_TRUE(access.port >= 0x342 && access.port <= 0x347) << access;
    else
      EXPECT_TRUE(access.port == 0x240 || access.port == 0x246 || access.port == 0x345) << access;
  }
}

// pans holds one value per voice, and its size sets how many voices are expected: a write to a
// further voice fails the size check.
struct PanCase {
  uint16_t channelCount;
  std::vector<uint8_t> pans;
};

class ChannelPans : public ::testing::TestWithParam<PanCase>, protected RecordedPorts {};

TEST_P(ChannelPans, VoicesOfTheChannelsGetTheirRowOfThePanTable) {
  const PanCase& c = GetParam();
  gus::SetChannelPans(card_, c.channelCount);
  Expected e(0x220);
  for (size_t voice = 0; voice < c.pans.size(); ++voice) {
    e.voice(uint8_t(voice));
    e.reg8(0x0C, c.pans[voice]);
  }
  expectAccesses(e);
}

INSTANTIATE_TEST_SUITE_P(Counts, ChannelPans,
                         ::testing::Values(PanCase{4, {6, 9, 9, 6}}, PanCase{6, {6, 6, 9, 9, 9, 6}},
                                           PanCase{8, {6, 6, 9, 9, 9, 9, 6, 6}}));

TEST_F(CardLayer, WriteDramWritesBothAddressRegistersThenTheByte) {
  // 12345h splits into the low 16 bits, 2345h, and the bits above them, 01h; the byte follows at
  // 220h + 107h = 327h.
  gus::WriteDram(card_, 0x12345, 0xA5);
  Expected e(0x220);
  e.reg16(0x43, 0x2345);
  e.reg8(0x44, 0x01);
  e.out8(0x107, 0xA5);
  expectAccesses(e);
}

TEST_F(CardLayer, VoiceAddressGoesHighWordFirst) {
  gus::SelectVoice(card_, 3);
  // The first register takes 12345h >> 7 = 246h; the next takes the low 7 bits, 45h, shifted left
  // by 9, which is 8A00h.
  gus::WriteVoiceAddress(card_, gus::RegEndHigh, 0x12345);
  Expected e(0x220);
  e.voice(3);
  e.reg16(0x04, 0x0246);
  e.reg16(0x05, 0x8A00);
  expectAccesses(e);
}

TEST_F(CardLayer, PlayPositionReadsHighThenLowWord) {
  gus::ReadPlayPosition(card_);
  std::vector<Access> expected = {{true, false, 0x323, 0x8A}, {false, true, 0x324, 0},
                                  {true, false, 0x323, 0x8B}, {false, true, 0x324, 0}};
  EXPECT_EQ(recorder_.accesses, expected);
}

TEST_F(CardLayer, GusDelayIsSixReadsOfTheMixControlPort) {
  card_.BasePort = 0x260;
  gus::GusDelay(card_);
  Expected e(0x260);
  e.delay();
  expectAccesses(e);
}

struct FrequencyCase {
  uint16_t period;
  uint16_t value;
};

class Frequency : public ::testing::TestWithParam<FrequencyCase>, protected RecordedPorts {};

TEST_P(Frequency, TableHoldsTheFormulasValue) {
  gus::GusInit(card_);
  EXPECT_EQ(card_.FrequencyTable[GetParam().period], GetParam().value);
}

// The two rounding cases have remainders on either side of half the divisor, 3030 / 2 = 1515: 1550
// turns 645 into 646, while 1490 leaves 437. Periods 0 and 107 lie below the first filled entry,
// 108.
INSTANTIATE_TEST_SUITE_P(
    Periods, Frequency,
    ::testing::Values(FrequencyCase{108, 1094}, FrequencyCase{113, 1045}, FrequencyCase{214, 552},
                      FrequencyCase{428, 276}, FrequencyCase{856, 138}, FrequencyCase{907, 130},
                      FrequencyCase{908, 130},
                      // 19559 x 100 = 645 x 3030 + 1550: rounds up.
                      FrequencyCase{183, 646},
                      // 13256 x 100 = 437 x 3030 + 1490: does not.
                      FrequencyCase{270, 437}, FrequencyCase{0, 0}, FrequencyCase{107, 0}));

TEST(FrequencyTable, EntriesBelow108AreZeroAndTheRestFallWithThePeriod) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  gus::GusCard card;
  gus::GusInit(card);
  for (uint16_t period = 0; period < 108; ++period) EXPECT_EQ(card.FrequencyTable[period], 0) << period;
  // Starts at 109 because entry 107 is 0 and 108 would fail against it. Equal neighbours are
  // allowed, since rounding can give both the same value: 907 and 908 are both 130.
  for (uint16_t period = 109; period < 909; ++period)
    EXPECT_LE(card.FrequencyTable[period], card.FrequencyTable[period - 1]) << period;
}

TEST(VolumeTable, HoldsTheCardVolumesOfTheChannelVolumes) {
  const std::pair<int, uint16_t> examples[] = {{0, 0x4E20},  {1, 0x98D0},  {8, 0xB700},
                                               {16, 0xC3F0}, {32, 0xD1A0}, {40, 0xD550},
                                               {47, 0xD890}, {48, 0xD900}, {63, 0xDF80}};
  for (auto [index, value] : examples) EXPECT_EQ(gus::GusVolumeTable[index], value) << index;
  // Here the rise must be strict, so a repeated or swapped entry between the examples fails too.
  for (int index = 1; index < 64; ++index)
    EXPECT_GT(gus::GusVolumeTable[index], gus::GusVolumeTable[index - 1]) << index;
}

}  // namespace
}  // namespace cardtest
