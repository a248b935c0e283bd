// source -> module -> dump -> module gives the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "modsource.h"
#include "test_sources.h"

namespace modsource {
namespace {

using testing::PatternText;

// A file that cannot be opened gives an empty string here, and the error shows up later in the
// test that uses the text.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares module bytes and not source texts, since the dump may lay out the same song
// differently. The dump is built with default options, without the base directory of the first
// build, so it has to carry the sample data itself.
void ExpectRoundTrip(const std::string& source, const ParseOptions& options = {}) {
  std::vector<std::uint8_t> first = BuildModule(source, "source", options);
  std::string dump = DumpModule(ReadModule(first));
  std::vector<std::uint8_t> second;
  // Stops here if the dump does not parse, as there is nothing to compare then. Only the first
  // 2000 characters are shown because a dump holds all the sample data.
  ASSERT_NO_THROW(second = BuildModule(dump, "dump")) << dump.substr(0, 2000);
  EXPECT_EQ(first, second);
}

TEST(RoundTrip, TheMagazineSong) {
  ParseOptions options;
  options.baseDirectory = MAG_SONG_DIR;
  ExpectRoundTrip(ReadText(MAG_SONG_SOURCE), options);
}

struct FixtureCase {
  const char* name;
  std::string source;
};

class RoundTripFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(RoundTripFixture, RebuildsTheSameBytes) { ExpectRoundTrip(GetParam().source); }

// Leaves some channels empty between filled ones, so a cell that slips to a neighbouring channel
// changes the bytes.
std::string EightChannelRow() { return "| C-1 01 | C#2 02 | D-3 03 F7D | | | | | B-3 01 E93"; }

// The cases cover a sample filled by repeating four data bytes to 64, an odd loop start in the
// 15-sample form, patterns defined out of order, values that need 'lenient', and quotes and
// backslashes that the dump must escape again.
INSTANTIATE_TEST_SUITE_P(
    Sources, RoundTripFixture,
    ::testing::Values(
        FixtureCase{"FifteenSamples", "format 15\ntitle \"fifteen\"\nsample 15 \"top\" data 00 7F 80 01 length 64 loop 3 33\n" +
                                          PatternText(0, {{0, "| C-2 15 | | | A04"}}) + "order 0 0\n"},
        FixtureCase{"EightChannels", "format 8CHN\nsample 1 \"a\" synth saw pitch A-2 length 500\n"
                                     "sample 2 \"b\" synth noise decay 20 length 300\nsample 3 \"c\" data 10 20 30 40 50 60\n" +
                                         PatternText(1, {{0, EightChannelRow()}, {63, "| | | | | | | | D00"}}) +
                                         PatternText(0, {}) + "order 1 1 0\nrestart 1\n"},
        FixtureCase{"LenientValues", "lenient\nformat FLT4\nsample 2 \"odd\" length 10 loop 8 100 volume 90 finetune 200\n" +
                                         PatternText(0, {{0, "| P50 02 C7F | | D1A | F00"}}) + "order 0 2\nsonglength 1\n" +
                                         PatternText(1, {}) + PatternText(2, {}) + "restart 9\n"},
        FixtureCase{"QuotesInNames", "title \"say \\\"hi\\\"\"\nsample 1 \"back\\\\slash\" data 01 02 03 04 05 06\n" +
                                         PatternText(0, {}) + "order 0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The source names no format, yet the dump states M.K. The two data bytes are repeated to length 8
// and printed in full, empty cells are spelled out, and undefined samples are left out.
TEST(Dump, PrintsTheSourceNotation) {
  std::string source = "title \"dumped\"\nsample 3 \"lead\" data 01 FF length 8 volume 33 finetune -2 loop 2 6\n" +
                       PatternText(0, {{7, "| C#2 03 A04 | | | 904"}}) + "order 0\n";
  std::string dump = DumpModule(ReadModule(BuildModule(source, "x")));
  EXPECT_NE(dump.find("title \"dumped\"\n"), std::string::npos);
  EXPECT_NE(dump.find("format M.K.\n"), std::string::npos);
  EXPECT_NE(dump.find("sample 3 \"lead\" volume 33 finetune -2\n  loop 2 6\n  data 01FF01FF01FF01FF\n"), std::string::npos);
  EXPECT_NE(dump.find("  07 | C#2 03 A04 | --- 00 000 | --- 00 000 | --- 00 904\n"), std::string::npos);
  EXPECT_NE(dump.find("order 0\n"), std::string::npos);
  EXPECT_EQ(dump.find("lenient"), std::string::npos);
  EXPECT_EQ(dump.find("sample 1 "), std::string::npos);
}

TEST(Dump, BriefLeavesTheDataOut) {
  std::string source = "sample 1 \"s\" data 01 02 03 04 05 06\n" + PatternText(0, {}) + "order 0\n";
  std::string dump = DumpModule(ReadModule(BuildModule(source, "x")), SampleDataInDump::LeftOut);
  EXPECT_NE(dump.find("  # 6 bytes of data left out\n"), std::string::npos);
  EXPECT_EQ(dump.find("  data "), std::string::npos);
}

// The song length is one byte and can exceed the 128 entries of the order table, so the dump must
// print it without reading that many entries.
TEST(Dump, SongLengthByteAboveTheOrderTableStaysInside) {
  std::string source = "sample 1 \"s\" data 01 02 03 04 05 06\n" + PatternText(0, {}) + "order 0\n";
  std::vector<std::uint8_t> bytes = BuildModule(source, "x");
  // The length byte follows the 20-byte title and 31 sample headers of 30 bytes: 20 + 930 = 950.
  bytes[950] = 200;
  std::string dump = DumpModule(ReadModule(bytes));
  EXPECT_NE(dump.find("songlength 200\n"), std::string::npos);
}

TEST(Reader, RefusesTruncatedFilesAtEveryPart) {
  std::string source = "sample 1 \"s\" data 01 02 03 04 05 06\n" + PatternText(0, {}) + "order 0\n";
  std::vector<std::uint8_t> bytes = BuildModule(source, "x");
  // The cuts fall before any data, within the sample headers, one byte short of the 1084-byte
  // header, one short of the 1024-byte pattern, and one short of the sample's end.
  for (std::size_t size : {std::size_t{0}, std::size_t{500}, std::size_t{1083}, std::size_t{1084 + 1023}, bytes.size() - 1}) {
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
    EXPECT_THROW(ReadModule(cut), ModuleReadError) << size;
  }
  // The whole file has to read, which shows that the errors above come from the cuts.
  EXPECT_NO_THROW(ReadModule(bytes));
}

}  // namespace
}  // namespace modsource
