// The machine profile as a command line writes it.
#include <gtest/gtest.h>

#include "devices/profile_text.h"

namespace {

TEST(ProfileText, EveryAnswerCanBeChanged) {
  emu::Profile profile;
  EXPECT_EQ(emu::ApplyProfileText(profile, "cpu=286,v86=1,vga=0,mouse=0,memory=300,gus=240,sb=none"), "");
  EXPECT_EQ(profile.cpu, emu::CpuClass::Cpu286);
  EXPECT_TRUE(profile.v86);
  EXPECT_FALSE(profile.vga);
  EXPECT_FALSE(profile.mouse);
  EXPECT_EQ(profile.memoryKb, 300);
  // A base port is kept as the text that was written, so this compares the characters 240 and not
  // a number.
  EXPECT_EQ(profile.device("gus", "any"), "240");
  EXPECT_EQ(profile.device("sb", "any"), "none");
  // The text does not name lpt, so setting the other devices must leave it at any.
  EXPECT_EQ(profile.device("lpt", "any"), "any");
}

struct RefusalCase {
  const char* text;
  const char* reason;
};

class ProfileRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal names the key and what it takes.
TEST_P(ProfileRefusal, SaysWhy) {
  // Each case gets a fresh profile, so a setting from an earlier text can neither cause nor hide a
  // refusal.
  emu::Profile profile;
  EXPECT_EQ(emu::ApplyProfileText(profile, GetParam().text), GetParam().reason);
}

// The cases reach different checks: memory=12x fails although it starts with digits, and gus=2a5
// fails although it is valid hexadecimal. In the two clashes the port lies 8 above the base, as in
// 270h + 8 = 278h. The first of them does not mention lpt, so the check must also hold for the lpt
// setting of a fresh profile.
INSTANTIATE_TEST_SUITE_P(
    BadText, ProfileRefusal,
    ::testing::Values(RefusalCase{"cpu=486", "cpu must be 8086, 286 or 386"}, RefusalCase{"v86=2", "v86 must be 0 or 1"},
                      RefusalCase{"memory=10", "memory must be a number of KB from 64 to 630"},
                      RefusalCase{"memory=12x", "memory must be a number of KB from 64 to 630"},
                      RefusalCase{"colour=1", "unknown machine key 'colour'"}, RefusalCase{"vga", "'vga' is not key=value"},
                      RefusalCase{"sb=xyz", "sb must be any, none or a base port in hexadecimal (such as 220)"},
                      RefusalCase{"gus=2a5", "gus must be any, none or a base port in hexadecimal (such as 240)"},
                      RefusalCase{"lpt=2", "lpt must be any or none"},
                      RefusalCase{"speaker=on", "speaker must be any or none"},
                      RefusalCase{"sb=270", "sb=270 puts the Sound Blaster over the parallel port at 278h; choose "
                                            "another base or lpt=none"},
                      RefusalCase{"sb=370,lpt=any", "sb=370 puts the Sound Blaster over the parallel port at 378h; "
                                                    "choose another base or lpt=none"}));

TEST(ProfileText, ABlasterOverAParallelPortIsFineWithoutParallelPorts) {
  emu::Profile profile;
  EXPECT_EQ(emu::ApplyProfileText(profile, "sb=270,lpt=none"), "");
  // The profile still holds sb=270 and lpt=none from the line above. Bringing the parallel ports
  // back is accepted because the same text takes the card away.
  EXPECT_EQ(emu::ApplyProfileText(profile, "sb=none,lpt=any"), "");
}

}  // namespace
