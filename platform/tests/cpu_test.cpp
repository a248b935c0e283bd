/*
 * Runs the pc:: processor and video BIOS calls against an emulated machine and compares the
 * answers with what each kind of PC gives. Each test builds a Machine, from a Profile where the
 * hardware matters, then a BindScope on it, and only then makes pc:: calls, which reach the bound
 * machine. Results are read back through pc:: or from the Machine itself.
 */
#include <gtest/gtest.h>

#include "emu/machine.h"
#include "pc/pc.h"

namespace {

struct Case {
  emu::CpuClass cpu;
  bool v86;
  uint16_t highBitsAfterClear;  // bits 12-15 after writing them clear
  uint16_t highBitsAfterSet;    // after writing 12-15 set
  uint16_t statusWord;
};

class Processor : public ::testing::TestWithParam<Case> {};

TEST_P(Processor, FlagsAndMachineStatusWordTellTheClassApart) {
  emu::Profile profile;
  profile.cpu = GetParam().cpu;
  profile.v86 = GetParam().v86;
  emu::Machine machine(profile);
  emu::BindScope bind(machine);
  // Bit 9 (0200h) is the interrupt flag, so 0002h and F002h leave interrupts off and 0202h turns
  // them on.
  pc::WriteFlags(0x0002);
  EXPECT_EQ(pc::ReadFlags() & 0xF000, GetParam().highBitsAfterClear);
  pc::WriteFlags(0xF002);
  EXPECT_EQ(pc::ReadFlags() & 0xF000, GetParam().highBitsAfterSet);
  EXPECT_FALSE(machine.interruptFlag());
  pc::WriteFlags(0x0202);
  EXPECT_TRUE(machine.interruptFlag());
  EXPECT_EQ(pc::StoreMachineStatusWord(), GetParam().statusWord);
}

// An 8086 reads bits 12-15 as set whatever is written, and a 286 in real mode reads them as clear.
// A 386 keeps bits 12-14 but not 15, so F002h gives 7000h. Virtual-8086 mode shows only in bit 0
// of the status word, protection enable: FFF1h instead of FFF0h.
INSTANTIATE_TEST_SUITE_P(Classes, Processor,
                         ::testing::Values(Case{emu::CpuClass::Cpu8086, false, 0xF000, 0xF000, 0x0000},
                                           Case{emu::CpuClass::Cpu286, false, 0x0000, 0x0000, 0xFFF0},
                                           Case{emu::CpuClass::Cpu386, false, 0x0000, 0x7000, 0xFFF0},
                                           Case{emu::CpuClass::Cpu386, true, 0x0000, 0x7000, 0xFFF1}));

TEST(VideoBios, DisplayCombinationOnlyOnVga) {
  for (bool vga : {true, false}) {
    emu::Profile profile;
    profile.vga = vga;
    emu::Machine machine(profile);
    emu::BindScope bind(machine);
    // BX goes in as 0, so without a VGA it must come back with BL still 0.
    EXPECT_EQ(pc::bios::ReadDisplayCombination(0) & 0xFF, vga ? 0x08 : 0x00);
  }
}

TEST(VideoBios, ModeChangesClearTheScreenAndResetThePalette) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::bios::SetVideoMode(0x13);
  pc::WriteByte(0xA000, 100, 7);
  // Colour 1 starts at palette byte 1 * 3 = 3, and the three writes to 3C9h fill bytes 3 to 5.
  pc::Out8(0x3C8, 1);
  pc::Out8(0x3C9, 10);
  pc::Out8(0x3C9, 20);
  pc::Out8(0x3C9, 30);
  EXPECT_EQ(machine.vga().palette()[3], 10);
  EXPECT_EQ(machine.vga().palette()[5], 30);
  // Setting the mode already in force must still clear the screen and the palette.
  pc::bios::SetVideoMode(0x13);
  EXPECT_EQ(pc::ReadByte(0xA000, 100), 0);
  EXPECT_EQ(machine.vga().palette()[3], 0);
  EXPECT_EQ(machine.videoMode(), 0x13);
  pc::bios::SetVideoMode(0x03);
  EXPECT_EQ(machine.videoMode(), 0x03);
}

}  // namespace
