/*
 * Checks how the machine description text is parsed into a Profile, and how a card's base setting
 * becomes a list of port addresses. An empty reason means the text was accepted.
 */
#include <gtest/gtest.h>

#include "emu/profile.h"

namespace {

TEST(Profile, EveryAnswerCanBeChanged) {
  emu::Profile profile;
  EXPECT_EQ(emu::ApplyProfileText(profile, "cpu=286,v86=1,vga=0,mouse=0,memory=300,gus=240,sb=none"), "");
  EXPECT_EQ(profile.cpu, emu::CpuClass::Cpu286);
  EXPECT_TRUE(profile.v86);
  EXPECT_FALSE(profile.vga);
  EXPECT_FALSE(profile.mouse);
  EXPECT_EQ(profile.memoryKb, 300);
  EXPECT_EQ(profile.device("gus", "any"), "240");
  // The text never names lpt, so the caller's fallback comes back.
  EXPECT_EQ(profile.device("lpt", "on"), "on");
}

TEST(Profile, BadTextIsRefusedWithAReason) {
  for (const char* text : {"cpu=486", "v86=2", "memory=10", "memory=700", "memory=12x", "colour=1", "vga"}) {
    emu::Profile profile;
    EXPECT_NE(emu::ApplyProfileText(profile, text), "") << text;
  }
}

TEST(Profile, CardBases) {
  using Bases = std::optional<std::vector<uint16_t>>;
  // An empty list is a valid answer, no card, and differs from nullopt, which means the text was
  // refused.
  EXPECT_EQ(emu::ParseCardBases("none", 0x210, 0x230, 0xFFF0), Bases(std::vector<uint16_t>{}));
  EXPECT_EQ(emu::ParseCardBases("any", 0x210, 0x230, 0xFFF0), Bases(std::vector<uint16_t>{0x210, 0x220, 0x230}));
  // Bases are read as hexadecimal, and one given outright may lie outside the 210h to 230h that
  // "any" steps through.
  EXPECT_EQ(emu::ParseCardBases("2a0", 0x210, 0x230, 0xFFF0), Bases(std::vector<uint16_t>{0x2A0}));
  for (const char* bad : {"", "245", "x", "240h", "10000", "fff0 "})
    EXPECT_EQ(emu::ParseCardBases(bad, 0x210, 0x230, 0xFFE0), std::nullopt) << bad;
}

}  // namespace
