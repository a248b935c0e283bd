// The profile decides at which base ports the card answers.
#include <gtest/gtest.h>

#include "devices/device_table.h"
#include "emu/machine.h"
#include "gf1_test_card.h"
#include "pc/pc.h"

namespace {

// Writes a byte to card memory at `base` and reads it back there.
uint8_t RoundTrip(uint16_t base, uint8_t value) {
  pc::Out8(uint16_t(base + 0x103), 0x43);
  pc::Out16(uint16_t(base + 0x104), 0x0010);
  pc::Out8(uint16_t(base + 0x103), 0x44);
  pc::Out8(uint16_t(base + 0x105), 0x00);
  pc::Out8(uint16_t(base + 0x107), value);
  return pc::In8(uint16_t(base + 0x107));
}

struct InstallCase {
  const char* setting;  // nullptr: the default profile
  std::vector<uint16_t> answering;
};

class GusInstall : public ::testing::TestWithParam<InstallCase> {};

TEST_P(GusInstall, CardAnswersOnlyAtTheBasesTheProfileGives) {
  const InstallCase& c = GetParam();
  emu::Profile profile;
  if (c.setting) profile.devices["gus"] = c.setting;
  emu::Machine machine(profile);
  emu::BindScope bind(machine);
  emu::SoundDevices devices;
  emu::InstallDevices(machine, {"gus"}, devices);
  EXPECT_EQ(devices.size(), c.answering.empty() ? 0u : 1u);
  for (uint16_t base = 0x200; base <= 0x290; base += 0x10) {
    bool answers = std::find(c.answering.begin(), c.answering.end(), base) != c.answering.end();
    EXPECT_EQ(RoundTrip(base, 0x5A), answers ? 0x5A : 0xFF) << std::hex << base;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GusInstall,
    ::testing::Values(
        InstallCase{nullptr, {0x200, 0x210, 0x220, 0x230, 0x240, 0x250, 0x260, 0x270, 0x280, 0x290}},
        InstallCase{"any", {0x200, 0x210, 0x220, 0x230, 0x240, 0x250, 0x260, 0x270, 0x280, 0x290}},
        InstallCase{"none", {}}, InstallCase{"240", {0x240}}));

// The card's output reaches the machine's sound, and a register write lands at
// the machine time it was made.
TEST(GusInstall, CardSoundsThroughTheMachinesOutput) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  emu::SoundDevices devices;
  emu::InstallDevices(machine, {"gus"}, devices);
  const uint16_t base = 0x260;
  for (uint32_t address = 0; address < 257; ++address) {
    pc::Out8(base + 0x103, 0x43);
    pc::Out16(base + 0x104, uint16_t(address));
    pc::Out8(base + 0x103, 0x44);
    pc::Out8(base + 0x105, 0);
    pc::Out8(base + 0x107, 100);
  }
  auto write8 = [&](uint8_t reg, uint8_t value) {
    pc::Out8(base + 0x103, reg);
    pc::Out8(base + 0x105, value);
  };
  auto write16 = [&](uint8_t reg, uint16_t value) {
    pc::Out8(base + 0x103, reg);
    pc::Out16(base + 0x104, value);
  };
  write8(0x4C, 0x07);
  write8(0x0E, 0xD3);
  pc::Out8(base, 0x01);
  pc::Out8(base + 0x102, 0);
  write16(0x04, 256 >> 7);
  write16(0x05, 0);
  write16(0x01, 1024);
  write16(0x09, 0xF000);
  write8(0x0C, 0);
  machine.setSoundRecording(true);
  machine.advanceBy(emu::PitClockHz / 100);  // 10 ms of silence: the voice is stopped
  const size_t silent = machine.soundFramesAvailable();
  write8(0x00, 0x08);
  machine.advanceBy(emu::PitClockHz / 100);
  std::vector<int16_t> sound(machine.soundFramesAvailable() * 2);
  machine.takeSound(sound.data(), sound.size() / 2);
  ASSERT_GT(sound.size() / 2, silent + 400);
  for (size_t frame = 0; frame < silent; ++frame) ASSERT_EQ(sound[2 * frame], 0) << frame;
  // Full left at gain 1/2: 100 x 256 / 2, once through the output's filter,
  // whose 16-bit coefficients sum to 1 within 1/2000 in each of its phases.
  for (size_t frame = silent + gf1test::SettleFrames; frame < sound.size() / 2; ++frame)
    ASSERT_NEAR(sound[2 * frame], 12800, 7) << frame;
}

}  // namespace
