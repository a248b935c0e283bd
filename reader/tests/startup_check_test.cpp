/*
 * Runs StartupCheck on emulated machines and compares its error bits, console text, running time
 * and video mode with what the machine's profile calls for. A test builds the machine from a
 * profile, binds it, attaches the scripted host that collects the console output, and then fills a
 * Reader with the checks to make. Results come back in the same Reader, and time is read from the
 * machine's own clock.
 */
#include "startup_check.h"

#include <gtest/gtest.h>

#include "devices/profile_text.h"
#include "emu/machine.h"
#include "scripted_host.h"

namespace {

const std::string Banner = "\n\n\rVelmoor startup ...\n\n\r";
const std::string Ok = "Everything is OK !\n\r";
const std::string Err1 = "ERR001: No mouse driver detected !\n\r";
const std::string Err2 = "ERR002: No VGA card detected !\n\r";
const std::string Err3 = "ERR003: No 386 processor or higher detected !\n\r";
const std::string Err4 = "ERR004: Your system is already in V86 mode !\n\r";
const std::string Err5 = "ERR005: Not enough memory to run this program !\n\r";

// `flags` selects the checks and `errors` names the failed ones with the same bits, so 0x10 is the
// memory check in both.
struct Case {
  const char* profile;
  uint8_t flags;
  uint16_t errors;
  std::string output;
  int delays;
};

class StartupCheck : public ::testing::TestWithParam<Case> {};

TEST_P(StartupCheck, MessagesOrderAndResult) {
  const Case& c = GetParam();
  emu::Profile profile;
  ASSERT_EQ(emu::ApplyProfileText(profile, c.profile), "");
  emu::Machine machine(profile);
  emu::BindScope bind(machine);
  reader_test::ScriptedHost host(machine);
  ASSERT_EQ(machine.loadProgram({}, {}, ""), 0);
  reader::Reader reader{};
  reader.CheckFlags = c.flags;
  // Counted in paragraphs of 16 bytes: 0x8000 is 512 KB, more than the memory=500 and memory=300
  // profiles have.
  reader.RequiredMemory = 0x8000;
  // Read after loadProgram, so that loading does not count towards the delays.
  emu::Ticks before = machine.now();
  reader::StartupCheck(reader);
  EXPECT_EQ(reader.CheckErrors, c.errors);
  EXPECT_EQ(host.console, c.output);
  // Each delay is 65535 steps of a 33 MHz 386, about 20 ms.
  double seconds = double(machine.now() - before) / emu::PitClockHz;
  // The tolerance is far below one delay, so a single delay too many or too few fails the test.
  EXPECT_NEAR(seconds, c.delays * 0.01986, 0.0005);
  EXPECT_EQ(machine.videoMode(), 3);
}

// The delays add up as one for a selected check and four more after a pass: 5 + 4 = 9 for 0x1F, 0
// + 4 for 0x00, and 4 + 0 for the failing 0x0F. Flags 0xE0 select none of the five checks, so even
// a poor machine passes.
INSTANTIATE_TEST_SUITE_P(
    Profiles, StartupCheck,
    ::testing::Values(
        Case{"", 0x1F, 0x00, Banner + Ok, 9},
        Case{"", 0x00, 0x00, Banner + Ok, 4},
        Case{"mouse=0,vga=0,cpu=8086,memory=200", 0xE0, 0x00, Banner + Ok, 4},
        Case{"v86=1", 0x1F, 0x08, Banner + Err4, 5},
        Case{"mouse=0", 0x1F, 0x01, Banner + Err1, 5},
        Case{"vga=0", 0x1F, 0x02, Banner + Err2, 5},
        Case{"cpu=286", 0x1F, 0x04, Banner + Err3, 5},
        Case{"cpu=8086", 0x1F, 0x04, Banner + Err3, 5},
        Case{"memory=500", 0x1F, 0x10, Banner + Err5, 5},
        Case{"mouse=0,vga=0,cpu=286,v86=1,memory=300", 0x1F, 0x1F,
             Banner + Err1 + Err2 + Err3 + Err4 + Err5, 5},
        Case{"mouse=0,memory=300", 0x0F, 0x01, Banner + Err1, 4}));

// The block can grow to exactly the largest size DOS reports.
TEST(StartupCheckMemory, ExactlyEnoughPassesOneParagraphLessFails) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  reader_test::ScriptedHost host(machine);
  ASSERT_EQ(machine.loadProgram({}, {}, ""), 0);
  uint16_t largest = 0;
  // 0xFFFF paragraphs is more than DOS can give, so the call serves to learn the largest size.
  pc::dos::Resize(pc::dos::ProgramSegment(), 0xFFFF, largest);
  for (uint16_t required : {uint16_t(0), largest, uint16_t(largest + 1)}) {
    reader::Reader reader{};
    reader.CheckFlags = reader::CheckMemory;
    reader.RequiredMemory = required;
    reader::StartupCheck(reader);
    EXPECT_EQ(reader.CheckErrors, required > largest ? reader::CheckMemory : 0) << required;
  }
}

// The 286 must be reported as too old, and the interrupt flag must still be set once the check
// returns.
TEST(StartupCheckProcessor, FlagsAreRestoredAfterTheTest) {
  emu::Profile profile;
  profile.cpu = emu::CpuClass::Cpu286;
  emu::Machine machine(profile);
  emu::BindScope bind(machine);
  reader_test::ScriptedHost host(machine);
  reader::Reader reader{};
  reader.CheckFlags = reader::Check386;
  reader::StartupCheck(reader);
  EXPECT_TRUE(machine.interruptFlag());
  EXPECT_EQ(reader.CheckErrors, reader::Check386);
}

}  // namespace
