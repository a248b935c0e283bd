/*
 * Drives an emulated Sound Blaster through its I/O ports and checks what comes out of its DAC.
 * Most tests share a fixture that puts one card on a bus, sends reset, DSP and mixer writes, and
 * renders a single frame to see the level on each side. A reset has to come before the DAC tests,
 * since it sets the speaker off and makes left the next stereo side. The last test feeds one byte
 * sequence to two cards, attached in different ways, and compares their state after each byte.
 */
#include <gtest/gtest.h>

#include "devices/sound_blaster.h"
#include "emu/port_bus.h"

namespace {

using emu::SoundBlaster;

constexpr uint16_t Base = 0x240;

class BlasterOnBus : public ::testing::Test {
 protected:
  BlasterOnBus() { card.attach(bus, Base); }
  // The falling write completes the reset. The answer byte stays unread, so the first data read
  // after this helper returns it.
  void reset() {
    bus.out8(Base + SoundBlaster::ResetOffset, 1);
    bus.out8(Base + SoundBlaster::ResetOffset, 0);
  }
  // Bytes go out back to back without polling the ready bit, and a command's operand must directly
  // follow it in the list.
  void dsp(std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) bus.out8(Base + SoundBlaster::WriteOffset, byte);
  }
  // The index write selects the register that the data port then reaches, so the order matters.
  void mixer(uint8_t index, uint8_t value) {
    bus.out8(Base + SoundBlaster::MixerIndexOffset, index);
    bus.out8(Base + SoundBlaster::MixerDataOffset, value);
  }
  // The mix starts at zero, so the pair is the card's own contribution.
  std::pair<int32_t, int32_t> renderOne() {
    int32_t mix[2] = {0, 0};
    card.render(mix, 1);
    return {mix[0], mix[1]};
  }
  emu::PortBus bus;
  SoundBlaster card;
};

TEST_F(BlasterOnBus, ResetHandshakeOffersAAh) {
  EXPECT_FALSE(bus.in8(Base + SoundBlaster::ReadStatusOffset) & SoundBlaster::StatusBit);
  bus.out8(Base + SoundBlaster::ResetOffset, 1);
  EXPECT_FALSE(bus.in8(Base + SoundBlaster::ReadStatusOffset) & SoundBlaster::StatusBit)
      << "the reset ends when the line falls";
  bus.out8(Base + SoundBlaster::ResetOffset, 0);
  EXPECT_TRUE(bus.in8(Base + SoundBlaster::ReadStatusOffset) & SoundBlaster::StatusBit);
  EXPECT_EQ(bus.in8(Base + SoundBlaster::ReadDataOffset), SoundBlaster::ResetAnswer);
  EXPECT_FALSE(bus.in8(Base + SoundBlaster::ReadStatusOffset) & SoundBlaster::StatusBit);
  // On the write port the same bit means the opposite of good news: clear says that the DSP can
  // take a byte.
  EXPECT_FALSE(bus.in8(Base + SoundBlaster::WriteOffset) & SoundBlaster::StatusBit) << "ready";
}

TEST_F(BlasterOnBus, SpeakerSwitchGatesTheDac) {
  reset();
  // The level is latched even while the speaker is off, which is why it is heard below without
  // being sent again.
  dsp({SoundBlaster::CommandDirectDac, 0xC0});
  EXPECT_EQ(renderOne(), std::pair(0, 0)) << "the speaker is off after a reset";
  dsp({SoundBlaster::CommandSpeakerOn});
  // Samples are unsigned around 80h and scaled by 256: C0h - 80h = 64.
  EXPECT_EQ(renderOne(), std::pair(64 * 256, 64 * 256));
  dsp({SoundBlaster::CommandSpeakerOff});
  EXPECT_EQ(renderOne(), std::pair(0, 0));
}

TEST_F(BlasterOnBus, DirectDacIsMonoUntilTheMixerSaysStereo) {
  reset();
  dsp({SoundBlaster::CommandSpeakerOn, SoundBlaster::CommandDirectDac, 0x90, SoundBlaster::CommandDirectDac, 0x70});
  // In mono the second byte replaces the first on both sides: 70h - 80h = -16.
  EXPECT_EQ(renderOne(), std::pair(-16 * 256, -16 * 256));
  mixer(SoundBlaster::MixerOutputControl, SoundBlaster::MixerStereo);
  dsp({SoundBlaster::CommandDirectDac, 0x20, SoundBlaster::CommandDirectDac, 0xE0});
  EXPECT_EQ(renderOne(), std::pair(-96 * 256, 96 * 256));
  // Only the left level moves, to 80h - 80h = 0; the right keeps its 96 from the pair before.
  dsp({SoundBlaster::CommandDirectDac, 0x80});
  EXPECT_EQ(renderOne(), std::pair(0, 96 * 256)) << "left comes first again";
}

TEST_F(BlasterOnBus, ResetStartsStereoOnTheLeftAndMixerResetClearsIt) {
  reset();
  mixer(SoundBlaster::MixerOutputControl, SoundBlaster::MixerStereo);
  // Half a pair: without the reset that follows, the next DAC byte would go to the right.
  dsp({SoundBlaster::CommandDirectDac, 0x10});
  reset();
  EXPECT_TRUE(card.stereo()) << "a DSP reset leaves the mixer alone";
  EXPECT_EQ(bus.in8(Base + SoundBlaster::ReadDataOffset), SoundBlaster::ResetAnswer);
  dsp({SoundBlaster::CommandSpeakerOn, SoundBlaster::CommandDirectDac, 0xA0});
  EXPECT_EQ(card.left(), 0xA0);
  // The right side has had no byte yet, so it still rests at the midpoint; A0h here would mean
  // that the reset kept the old side.
  EXPECT_EQ(card.right(), SoundBlaster::DacMidpoint);
  bus.out8(Base + SoundBlaster::MixerIndexOffset, SoundBlaster::MixerOutputControl);
  EXPECT_EQ(bus.in8(Base + SoundBlaster::MixerDataOffset), SoundBlaster::MixerStereo);
  mixer(SoundBlaster::MixerReset, 0);
  EXPECT_FALSE(card.stereo());
}

// The bus's fast slot takes the direct DAC bytes at the write port; a card
// reached only through its handlers (attached without the slot) hears the
// same after every byte, and both report the DSP ready there.
struct DspBytesCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  bool stereo;
  std::vector<uint8_t> bytes;
};

class DspFastSlot : public ::testing::TestWithParam<DspBytesCase> {};

TEST_P(DspFastSlot, SameDacAsThroughTheHandlers) {
  const DspBytesCase& c = GetParam();
  emu::PortBus fastBus, plainBus;
  SoundBlaster fast, plain;
  fast.attach(fastBus, Base);
  // The fast card answers at two bases. Its setup goes in at 220h and its bytes at 240h, so both
  // must lead to the same state.
  fast.attach(fastBus, 0x220);
  plainBus.attach(Base, SoundBlaster::PortCount, plain);
  // The cast gives both pairs the same type; with a plain 0x220 the second member would be an int
  // and the braced list would not compile.
  for (auto [bus, base] : {std::pair{&fastBus, uint16_t(0x220)}, std::pair{&plainBus, Base}}) {
    bus->out8(base + SoundBlaster::ResetOffset, 1);
    bus->out8(base + SoundBlaster::ResetOffset, 0);
    bus->out8(base + SoundBlaster::MixerIndexOffset, SoundBlaster::MixerOutputControl);
    bus->out8(base + SoundBlaster::MixerDataOffset, c.stereo ? SoundBlaster::MixerStereo : 0);
  }
  for (size_t i = 0; i < c.bytes.size(); ++i) {
    // The status is also read between a command and its operand, so polling there must not disturb
    // the sequence.
    ASSERT_EQ(fastBus.in8(Base + SoundBlaster::WriteOffset), plainBus.in8(Base + SoundBlaster::WriteOffset));
    fastBus.out8(Base + SoundBlaster::WriteOffset, c.bytes[i]);
    plainBus.out8(Base + SoundBlaster::WriteOffset, c.bytes[i]);
    EXPECT_EQ(fast.left(), plain.left()) << "after byte " << i;
    EXPECT_EQ(fast.right(), plain.right()) << "after byte " << i;
    EXPECT_EQ(fast.speakerOn(), plain.speakerOn()) << "after byte " << i;
  }
  // Two cards that ignored everything would also agree, so each sequence must end with the left
  // level away from the midpoint.
  EXPECT_NE(fast.left(), SoundBlaster::DacMidpoint) << "the bytes reached the DAC";
}

// In CommandsAsData, D1h goes left, 10h right and D3h left as levels; the next D3h and D1h switch
// the speaker off and on, and 42h goes right.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DspFastSlot,
    ::testing::Values(
        DspBytesCase{"Mono", false, {0xD1, 0x10, 0x90, 0x10, 0x00, 0x10, 0xFF}},
        DspBytesCase{"StereoPairs", true, {0xD1, 0x10, 0x20, 0x10, 0xE0, 0x10, 0x30, 0x10, 0xD0}},
        // Command values as DAC bytes are data; a lone speaker command between pairs is a command.
        DspBytesCase{"CommandsAsData", true, {0x10, 0xD1, 0x10, 0x10, 0xD3, 0x10, 0xD3, 0xD1, 0x10, 0x42}},
        DspBytesCase{"UnknownCommands", false, {0xE1, 0x10, 0x7F, 0x14, 0x10, 0x55, 0xD3, 0xD1}}),
    [](const ::testing::TestParamInfo<DspBytesCase>& info) { return std::string(info.param.name); });

}  // namespace
