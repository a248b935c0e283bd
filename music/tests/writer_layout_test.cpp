// The bytes of the file: header offsets, big-endian words, signatures, cell packing.
#include <gtest/gtest.h>

#include "modsource.h"
#include "notation.h"
#include "test_sources.h"

namespace modsource {
namespace {

using testing::PatternText;

// Joins two bytes with the high one first: 01h and ACh give 1ACh = 428. The caller must make sure
// that offset + 1 is inside the file.
std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

// Sample 1 gives four bytes for a length of 8, so its data has to repeat. Samples 1, 17 and 31
// leave gaps between them, and 17 and 31 need more than four bits for their number. The cells sit
// at both ends of the pattern data: row 0 of pattern 0 and the last channel of row 63 of pattern
// 1.
const std::string kLayoutSource =
    "title \"layout\"\n"
    "format M.K.\n"
    "sample 1 \"first\" data 01 02 03 FF length 8 volume 40 finetune -1 loop 2 4\n"
    "sample 17 \"seventeen\" data 10 20 30 40 50 60\n"
    "sample 31 \"last\" data 80 7F 80 7F 80 7F volume 64 finetune 7\n" +
    PatternText(0, {{0, "| C-1 01 A04 | C#2 17 F06 | B-3 31 E9F | ---"}}) +
    PatternText(1, {{63, "| | | | G#2 01 C20"}}) + "order 0 1 0\nrestart 1\n";

class LayoutTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so each one builds the module afresh.
  std::vector<std::uint8_t> bytes = BuildModule(kLayoutSource, "layout.modsrc");
};

TEST_F(LayoutTest, TitleIsPaddedWithZeros) {
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "layout");
  // The title field is 20 bytes long, and the first sample header follows it directly.
  for (int i = 6; i < 20; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(LayoutTest, SampleHeaderFieldsAreBigEndianWords) {
  const std::size_t first = 20;
  EXPECT_EQ(std::string(bytes.begin() + first, bytes.begin() + first + 5), "first");
  EXPECT_EQ(WordAt(bytes, first + 22), 4);  // 8 bytes in words
  // Finetune is stored as a four-bit two's complement number, so -1 becomes 16 - 1 = 15, while the
  // 7 of sample 31 stays 7.
  EXPECT_EQ(bytes[first + 24], 15);          // finetune -1
  EXPECT_EQ(bytes[first + 25], 40);
  EXPECT_EQ(WordAt(bytes, first + 26), 1);   // loop start 2 bytes
  EXPECT_EQ(WordAt(bytes, first + 28), 2);   // loop length 4 bytes
  // Sample n has its 30-byte header at 20 + 30 * (n - 1). For sample 31 that is 920, and the
  // header ends at 950, where the song length stands.
  const std::size_t last = 20 + 30 * 30;
  EXPECT_EQ(WordAt(bytes, last + 22), 3);
  EXPECT_EQ(bytes[last + 24], 7);
  EXPECT_EQ(bytes[last + 25], 64);
  EXPECT_EQ(WordAt(bytes, last + 28), 1);  // no loop: one word
}

TEST_F(LayoutTest, UndefinedSampleIsEmptyWithoutLoop) {
  const std::size_t second = 20 + 30;
  for (int i = 0; i < 28; ++i) EXPECT_EQ(bytes[second + i], 0) << i;
  // An undefined sample gets the same loop length of one word as a defined one without a loop; all
  // its other fields are zero.
  EXPECT_EQ(WordAt(bytes, second + 28), 1);
}

TEST_F(LayoutTest, SongLengthRestartOrderAndSignature) {
  // The song length counts the entries of the order list, not the patterns: "0 1 0" is 3 with two
  // patterns. The restart position follows, then 128 order bytes from 952 up to the signature at
  // 1080.
  EXPECT_EQ(bytes[950], 3);
  EXPECT_EQ(bytes[951], 1);
  EXPECT_EQ(bytes[952], 0);
  EXPECT_EQ(bytes[953], 1);
  EXPECT_EQ(bytes[954], 0);
  for (int i = 955; i < 1080; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
}

TEST_F(LayoutTest, CellsArePackedSampleHighNibbleWithPeriod) {
  // A cell is four bytes: the sample's high nibble with the top four bits of the period, the
  // period's low byte, the sample's low nibble with the effect, then the parameter. Sample 17
  // (11h) with period 194h and F06 so becomes 11 94 1F 06.
  const std::size_t row0 = 1084;
  // C-1 = period 856 (358h), sample 1, A04.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + row0, bytes.begin() + row0 + 4),
            (std::vector<std::uint8_t>{0x03, 0x58, 0x1A, 0x04}));
  // C#2 = 404 (194h), sample 17 (11h), F06.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + row0 + 4, bytes.begin() + row0 + 8),
            (std::vector<std::uint8_t>{0x11, 0x94, 0x1F, 0x06}));
  // B-3 = 113 (71h), sample 31 (1Fh), E9F.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + row0 + 8, bytes.begin() + row0 + 12),
            (std::vector<std::uint8_t>{0x10, 0x71, 0xFE, 0x9F}));
  // Skips pattern 0 (1024 bytes), 63 rows of 16 bytes and three cells: 1084 + 1024 + 1008 + 12 =
  // 3128. The cell ends at 3132, where the sample data begins.
  const std::size_t lastCellOfPattern1 = 1084 + 1024 + 63 * 16 + 12;
  // G#2 = 269 (10Dh), sample 1, C20.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + lastCellOfPattern1, bytes.begin() + lastCellOfPattern1 + 4),
            (std::vector<std::uint8_t>{0x01, 0x0D, 0x1C, 0x20}));
}

TEST_F(LayoutTest, SampleDataFollowsThePatternsInSampleOrder) {
  const std::size_t data = 1084 + 2 * 1024;
  // The lengths of samples 1, 17 and 31 are all that follows the patterns, as undefined samples
  // take no room. A wrong size stops the test before the reads below could leave the vector.
  ASSERT_EQ(bytes.size(), data + 8 + 6 + 6);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + data, bytes.begin() + data + 8),
            (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0xFF, 0x01, 0x02, 0x03, 0xFF}));
  EXPECT_EQ(bytes[data + 8], 0x10);
  EXPECT_EQ(bytes[data + 14], 0x80);
  EXPECT_EQ(bytes[data + 15], 0x7F);
}

struct PackCase {
  Cell cell;
  std::array<std::uint8_t, 4> bytes;
};

// GoogleTest finds this by its name and argument type, and prints a failing case as a cell in the
// source notation instead of raw bytes.
void PrintTo(const PackCase& c, std::ostream* out) { *out << FormatCell(c.cell); }

class PackCellTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackCellTest, MatchesTheFileLayout) { EXPECT_EQ(PackCell(GetParam().cell), GetParam().bytes); }

// Besides the empty cell and the one with every bit set, samples 10h and 0Fh each fill only one of
// the two separate sample nibbles, so swapped nibbles would show.
INSTANTIATE_TEST_SUITE_P(Cells, PackCellTest,
                         ::testing::Values(PackCase{{0, 0, 0, 0}, {0, 0, 0, 0}},
                                           PackCase{{428, 1, 0xC, 0x40}, {0x01, 0xAC, 0x1C, 0x40}},
                                           PackCase{{0xFFF, 0xFF, 0xF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}},
                                           PackCase{{113, 0x10, 0xE, 0xD3}, {0x10, 0x71, 0x0E, 0xD3}},
                                           PackCase{{0, 0x0F, 0x3, 0x00}, {0x00, 0x00, 0xF3, 0x00}}));

// The five forms the loader tests need.
struct FormCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must differ from the others.
  const char* name;
  const char* format;
  const char* signature;  // empty for the 15-sample form
  int channels;
  // Title, sample headers, song length, restart and orders, then the signature if there is one: 20
  // + 31 * 30 + 2 + 128 + 4 = 1084, or 20 + 15 * 30 + 2 + 128 = 600.
  std::size_t patternStart;
  // Bytes per unit of the stored loop values: a loop start of 20 bytes is stored as 10 when this
  // is 2, and as 20 when it is 1.
  int loopUnit;
};

void PrintTo(const FormCase& form, std::ostream* out) { *out << form.name; }

class FormTest : public ::testing::TestWithParam<FormCase> {};

// Puts the one cell in the last channel of row 5, so a wrong channel count moves it. With four
// channels the row is "| | | | E-3 02 C30".
std::string FormSource(const FormCase& form) {
  std::string row = "|";
  for (int c = 0; c < form.channels; ++c) row += c == form.channels - 1 ? " E-3 02 C30" : " |";
  return std::string("format ") + form.format + "\n" + "sample 1 \"a\" data 11 22 33 44 length 100 loop 20 40\n" +
         "sample 2 \"b\" data 55 66 length 10\n" + PatternText(0, {{5, row}}) + PatternText(1, {}) + "order 1 0\n";
}

TEST_P(FormTest, WritesHeaderPatternsAndSamplesOfTheForm) {
  const FormCase& form = GetParam();
  std::vector<std::uint8_t> bytes = BuildModule(FormSource(form), "form.modsrc");
  // 1024 bytes for four channels, 1536 for six and 2048 for eight.
  const std::size_t patternBytes = 64 * 4 * static_cast<std::size_t>(form.channels);
  ASSERT_EQ(bytes.size(), form.patternStart + 2 * patternBytes + 100 + 10);
  std::string signature = form.signature;
  if (!signature.empty()) {
    EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), signature);
  }
  // Steps back over the 128 order bytes, and over the four signature bytes where the form has
  // them: 600 - 128 = 472, or 1084 - 132 = 952.
  const std::size_t orderOffset = form.patternStart - (signature.empty() ? 128 : 132);
  EXPECT_EQ(bytes[orderOffset - 2], 2);  // song length
  // The order list starts with pattern 1, yet pattern 0 is stored first: patterns lie in the file
  // by number, not in playing order.
  EXPECT_EQ(bytes[orderOffset], 1);
  EXPECT_EQ(WordAt(bytes, 20 + 26), 20 / form.loopUnit);
  EXPECT_EQ(WordAt(bytes, 20 + 28), 40 / form.loopUnit);
  // Row 5, last channel of pattern 0, the first pattern in the file.
  std::size_t cell = form.patternStart + (5 * form.channels + form.channels - 1) * 4;
  EXPECT_EQ(bytes[cell + 1], 170);  // E-3
  EXPECT_EQ(bytes[cell + 2], 0x2C);
  EXPECT_EQ(bytes[form.patternStart + 2 * patternBytes], 0x11);
  EXPECT_EQ(bytes[form.patternStart + 2 * patternBytes + 100], 0x55);

  // Reading back must recover the form itself. The channel count alone would not tell M.K. from
  // FLT4, or 8CHN from OCTA.
  Module back = ReadModule(bytes);
  EXPECT_EQ(InfoOf(back.format).name, std::string(form.format));
  EXPECT_EQ(back.channels(), form.channels);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormTest,
                         ::testing::Values(FormCase{"MK", "M.K.", "M.K.", 4, 1084, 2},
                                           FormCase{"FLT4", "FLT4", "FLT4", 4, 1084, 2},
                                           FormCase{"SixChannels", "6CHN", "6CHN", 6, 1084, 2},
                                           FormCase{"EightChannels", "8CHN", "8CHN", 8, 1084, 2},
                                           FormCase{"Octa", "OCTA", "OCTA", 8, 1084, 2},
                                           FormCase{"FifteenSamples", "15", "", 4, 600, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FifteenSampleForm, KeepsOddLoopValuesInBytes) {
  std::string source = "format 15\nsample 1 \"a\" length 100 loop 3 51\n" + PatternText(0, {}) + "order 0\n";
  std::vector<std::uint8_t> bytes = BuildModule(source, "x");
  // Halved into words, 3 and 51 would lose their odd byte and come back as 2 and 50.
  EXPECT_EQ(WordAt(bytes, 20 + 26), 3);
  EXPECT_EQ(WordAt(bytes, 20 + 28), 51);
  EXPECT_EQ(WordAt(bytes, 20 + 30 + 28), 0);  // no loop in this form: zero bytes
}

}  // namespace
}  // namespace modsource
