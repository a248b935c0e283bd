#include <gtest/gtest.h>

#include "devices/sound_blaster.h"
#include "emu/port_bus.h"

namespace {

using emu::SoundBlaster;

constexpr uint16_t Base = 0x240;

class BlasterOnBus : public ::testing::Test {
 protected:
  BlasterOnBus() { bus.attach(Base, SoundBlaster::PortCount, card); }
  void reset() {
    bus.out8(Base + SoundBlaster::ResetOffset, 1);
    bus.out8(Base + SoundBlaster::ResetOffset, 0);
  }
  void dsp(std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) bus.out8(Base + SoundBlaster::WriteOffset, byte);
  }
  void mixer(uint8_t index, uint8_t value) {
    bus.out8(Base + SoundBlaster::MixerIndexOffset, index);
    bus.out8(Base + SoundBlaster::MixerDataOffset, value);
  }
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
  EXPECT_FALSE(bus.in8(Base + SoundBlaster::WriteOffset) & SoundBlaster::StatusBit) << "ready";
}

TEST_F(BlasterOnBus, SpeakerSwitchGatesTheDac) {
  reset();
  dsp({SoundBlaster::CommandDirectDac, 0xC0});
  EXPECT_EQ(renderOne(), std::pair(0, 0)) << "the speaker is off after a reset";
  dsp({SoundBlaster::CommandSpeakerOn});
  EXPECT_EQ(renderOne(), std::pair(64 * 256, 64 * 256));
  dsp({SoundBlaster::CommandSpeakerOff});
  EXPECT_EQ(renderOne(), std::pair(0, 0));
}

TEST_F(BlasterOnBus, DirectDacIsMonoUntilTheMixerSaysStereo) {
  reset();
  dsp({SoundBlaster::CommandSpeakerOn, SoundBlaster::CommandDirectDac, 0x90, SoundBlaster::CommandDirectDac, 0x70});
  EXPECT_EQ(renderOne(), std::pair(-16 * 256, -16 * 256));
  mixer(SoundBlaster::MixerOutputControl, SoundBlaster::MixerStereo);
  dsp({SoundBlaster::CommandDirectDac, 0x20, SoundBlaster::CommandDirectDac, 0xE0});
  EXPECT_EQ(renderOne(), std::pair(-96 * 256, 96 * 256));
  dsp({SoundBlaster::CommandDirectDac, 0x80});
  EXPECT_EQ(renderOne(), std::pair(0, 96 * 256)) << "left comes first again";
}

TEST_F(BlasterOnBus, ResetStartsStereoOnTheLeftAndMixerResetClearsIt) {
  reset();
  mixer(SoundBlaster::MixerOutputControl, SoundBlaster::MixerStereo);
  dsp({SoundBlaster::CommandDirectDac, 0x10});
  reset();
  EXPECT_TRUE(card.stereo()) << "a DSP reset leaves the mixer alone";
  EXPECT_EQ(bus.in8(Base + SoundBlaster::ReadDataOffset), SoundBlaster::ResetAnswer);
  dsp({SoundBlaster::CommandSpeakerOn, SoundBlaster::CommandDirectDac, 0xA0});
  EXPECT_EQ(card.left(), 0xA0);
  EXPECT_EQ(card.right(), SoundBlaster::DacMidpoint);
  bus.out8(Base + SoundBlaster::MixerIndexOffset, SoundBlaster::MixerOutputControl);
  EXPECT_EQ(bus.in8(Base + SoundBlaster::MixerDataOffset), SoundBlaster::MixerStereo);
  mixer(SoundBlaster::MixerReset, 0);
  EXPECT_FALSE(card.stereo());
}

}  // namespace
