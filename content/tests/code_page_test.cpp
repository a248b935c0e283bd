/*
 * Checks the mapping between Unicode characters and single bytes in both directions, and a
 * separate table that gives the glyph the console shows for a byte. Listed pairs run as one
 * parameterised test each; plain tests then cover characters without a byte, bytes without a
 * character, and the round trip over all 256 byte values. The console table is tested apart
 * because the two disagree: byte 0x86 is ą in the first and å on the console.
 */
#include "code_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace content {
namespace {

struct Mapping {
  char32_t character;
  uint8_t byte;
};

class CodePageTest : public ::testing::TestWithParam<Mapping> {};

TEST_P(CodePageTest, MapsBothWays) {
  const Mapping mapping = GetParam();
  EXPECT_EQ(CodePageByte(mapping.character), mapping.byte);
  EXPECT_EQ(CodePageCharacter(mapping.byte), mapping.character);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, CodePageTest,
    ::testing::Values(
        // ASCII from the space on.
        Mapping{U' ', 0x20}, Mapping{U'!', 0x21}, Mapping{U'A', 0x41}, Mapping{U'z', 0x7A}, Mapping{U'~', 0x7E},
        // The Polish letters at their Mazovia codes.
        Mapping{U'ą', 0x86}, Mapping{U'ć', 0x8D}, Mapping{U'ę', 0x91}, Mapping{U'ł', 0x92}, Mapping{U'ń', 0xA4},
        Mapping{U'ó', 0xA2}, Mapping{U'ś', 0x9E}, Mapping{U'ź', 0xA6}, Mapping{U'ż', 0xA7}, Mapping{U'Ą', 0x8F},
        Mapping{U'Ć', 0x95}, Mapping{U'Ę', 0x90}, Mapping{U'Ł', 0x9C}, Mapping{U'Ń', 0xA5}, Mapping{U'Ó', 0xA3},
        Mapping{U'Ś', 0x98}, Mapping{U'Ź', 0xA0}, Mapping{U'Ż', 0xA1},
        // Shades, box drawing and blocks as in code page 437.
        Mapping{U'░', 0xB0}, Mapping{U'▒', 0xB1}, Mapping{U'▓', 0xB2}, Mapping{U'│', 0xB3}, Mapping{U'┤', 0xB4},
        Mapping{U'╡', 0xB5}, Mapping{U'╗', 0xBB}, Mapping{U'┐', 0xBF}, Mapping{U'└', 0xC0}, Mapping{U'─', 0xC4},
        Mapping{U'┼', 0xC5}, Mapping{U'╔', 0xC9}, Mapping{U'═', 0xCD}, Mapping{U'╬', 0xCE}, Mapping{U'┘', 0xD9},
        Mapping{U'┌', 0xDA}, Mapping{U'█', 0xDB}, Mapping{U'▄', 0xDC}, Mapping{U'▌', 0xDD}, Mapping{U'▐', 0xDE},
        Mapping{U'▀', 0xDF},
        // Other code page 437 positions.
        Mapping{U'ü', 0x81}, Mapping{U'é', 0x82}, Mapping{U'ä', 0x84}, Mapping{U'ö', 0x94}, Mapping{U'ß', 0xE1},
        Mapping{U'°', 0xF8}, Mapping{U'±', 0xF1}),
    [](const ::testing::TestParamInfo<Mapping>& info) {
      // Googletest accepts only letters, digits and underscores in these names and needs them
      // unique, so a case is named by its byte: ą at 0x86 becomes Byte86h.
      char name[16];
      std::snprintf(name, sizeof name, "Byte%02Xh", info.param.byte);
      return std::string(name);
    });

TEST(CodePage, LeavesOutWhatItCannotHold) {
  // The letters å and ñ and the sign £ have places in code page 437, but 0x86, 0xA4 and 0x9C hold
  // ą, ń and Ł here, so nothing is left for them.
  for (char32_t character : {U'\t', U'\n', U'\r', U'\0', U'€', U'♥', U'å', U'ñ', U'£'}) {
    EXPECT_FALSE(CodePageByte(character)) << unsigned(character);
  }
}

TEST(CodePage, ControlBytesStandForNothing) {
  for (int byte = 0; byte < 0x20; ++byte) EXPECT_EQ(CodePageCharacter(uint8_t(byte)), 0u) << byte;
  EXPECT_EQ(CodePageCharacter(0x7F), 0u);
}

TEST(CodePage, EveryCharacterHasOneByte) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t character = CodePageCharacter(uint8_t(byte));
    // Unmapped bytes share the answer 0 and would otherwise count as duplicates of each other.
    if (character == 0) continue;
    EXPECT_TRUE(seen.insert(character).second) << "byte " << byte;
    EXPECT_EQ(CodePageByte(character), uint8_t(byte));
  }
}

// The DOS text screen is plain code page 437: no Polish letters, and a glyph
// for every byte.
TEST(ConsoleCodePage, ShowsCodePage437WithTheControlGlyphs) {
  // Checked from byte to character only: 0x00 and 0x20 both show a space, so the way back would
  // not be unique.
  const Mapping cases[] = {{U' ', 0x00}, {U'☺', 0x01}, {U'♥', 0x03}, {U'◘', 0x08}, {U'♪', 0x0D},
                           {U'▼', 0x1F}, {U' ', 0x20}, {U'A', 0x41}, {U'⌂', 0x7F}, {U'Ç', 0x80},
                           {U'å', 0x86}, {U'£', 0x9C}, {U'ñ', 0xA4}, {U'═', 0xCD}, {U'■', 0xFE}};
  for (const Mapping& mapping : cases)
    EXPECT_EQ(ConsoleCharacter(mapping.byte), mapping.character) << int(mapping.byte);
}

}  // namespace
}  // namespace content
