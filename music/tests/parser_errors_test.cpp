// Every refusal names the file, the line (and where known the column) and the fault.
#include <gtest/gtest.h>

#include "modsource.h"
#include "test_sources.h"

namespace modsource {
namespace {

using testing::OnePatternSong;
using testing::PatternText;

// One source text that must be refused, with the place and part of the text of its error. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct RefusalCase {
  const char* name;
  std::string source;
  // The closing colon belongs to the expectation: without it "3:1" would also match an error at
  // 3:14. A fault without a column is written "68: ", where the space shows that no column
  // follows.
  std::string where;    // "line:" or "line:column:"
  std::string message;  // part of the message
};

// The song's sample 1 is on line 3 and its pattern rows start on line 5 (row 0).
std::vector<RefusalCase> Cases() {
  const std::string header = "title \"t\"\nformat M.K.\n";
  const std::string oneSample = header + "sample 1 \"s\" data 00 10 20 30 40 50\n";
  // Columns count from 1. A row line starts with two spaces and a two-digit row number, so the
  // number is at column 3, the first bar at 6, the first cell's note at 8 and, after "C-2 01 ",
  // its effect at 15. Cutting PatternText at 10 + 63 * 5 characters keeps the heading and rows 00
  // to 62, as each empty row takes 5 characters. Several sources stop right after the faulty
  // statement, so that fault has to be reported before the missing patterns or order list are.
  return {
      {"UnknownNoteLetter", OnePatternSong({{0, "| H-2 01 000 | | | |"}}), "5:8:", "unknown note 'H-2'"},
      {"NoteAboveRange", OnePatternSong({{0, "| C-4 01 000 | | | |"}}), "5:8:", "unknown note 'C-4'"},
      {"UnknownEffectCommand", OnePatternSong({{0, "| C-2 01 G04 | | | |"}}), "5:15:", "unknown effect 'G04'"},
      {"SetVolumeAbove64", OnePatternSong({{0, "| C-2 01 C41 | | | |"}}), "5:8:", "above 40"},
      {"PatternBreakNotDecimal", OnePatternSong({{0, "| | | | D1A"}}), "5:14:", "pattern break D1A"},
      {"PatternBreakPastLastRow", OnePatternSong({{0, "| | | | D64"}}), "5:14:", "row 00..63"},
      {"PositionJumpPastSong", OnePatternSong({{0, "| | B01 | |"}}), "5:10:", "goes past the song's 1 positions"},
      {"UnplayedExtendedCommand", OnePatternSong({{0, "| | | E60 |"}}), "5:12:", "E60 is not played"},
      {"RetriggerThatNeverFires", OnePatternSong({{0, "| C-2 01 E90 | | | |"}}), "5:8:", "never acts"},
      {"SpeedZero", OnePatternSong({{0, "| | | | F00"}}), "5:14:", "F00"},
      {"SlideBothWays", OnePatternSong({{0, "| C-2 01 A14 | | | |"}}), "5:8:", "both x and y"},
      {"TremoloNotPlayed", OnePatternSong({{0, "| C-2 01 742 | | | |"}}), "5:8:", "not played"},
      {"RawPeriodWithoutLenient", OnePatternSong({{0, "| P300 01 | | | |"}}), "5:8:", "needs 'lenient'"},
      {"UndefinedSampleInCell", OnePatternSong({{0, "| C-2 05 | | | |"}}), "5:8:", "sample 5 is not defined"},
      {"TooFewCells", OnePatternSong({{0, "| C-2 01 | |"}}), "5:3:", "row has 3 cells; the module has 4 channels"},
      {"TooManyCells", OnePatternSong({{0, "| | | | | | |"}}), "5:3:", "row has 7 cells"},
      {"CellPartsOutOfOrder", OnePatternSong({{0, "| 01 C-2 | | | |"}}), "5:11:", "note, sample, effect"},
      {"RowNumberOutOfStep", oneSample + "pattern 0\n  00\n  02\n", "6:3:", "row 02 where row 1 comes next"},
      {"PatternOf63Rows", oneSample + "pattern 0\n" + std::string(PatternText(0, {})).substr(10, 63 * 5) + "order 0\n",
       "4:1:", "pattern 0 has 63 rows; a pattern has exactly 64"},
      {"PatternOf65Rows", oneSample + PatternText(0, {}) + "  64\norder 0\n", "69:3:", "pattern 0 has more than 64 rows"},
      {"ThirtySecondSample", header + "sample 32 \"s\" length 100\n", "3:8:", "a module has at most 31 samples"},
      {"SixteenthSampleOfFifteenForm", "format 15\nsample 16 \"s\" length 100\n", "2:8:", "this form has 15 samples"},
      {"SampleLongerThan65534", header + "sample 1 \"s\" length 65536\n" + PatternText(0, {}) + "order 0\n", "3:21:",
       "sample 1 is 65536 bytes long; the player takes at most 65534"},
      {"SynthLongerThan65534", header + "sample 1 \"s\" synth sine pitch C-2 length 9000ms\n" + PatternText(0, {}) + "order 0\n",
       "3:42:", "the player takes at most 65534"},
      {"LoopBeyondEnd", header + "sample 1 \"s\" length 1000 loop 500 600\n" + PatternText(0, {}) + "order 0\n", "3:31:",
       "loop 500+600 ends beyond the sample's 1000 bytes"},
      {"LoopOfOneWord", header + "sample 1 \"s\" length 1000 loop 0 2\n" + PatternText(0, {}) + "order 0\n", "3:31:",
       "plays as no loop"},
      {"OddLoopInWordForm", header + "sample 1 \"s\" length 1000 loop 3 100\n" + PatternText(0, {}) + "order 0\n", "3:31:",
       "must be even"},
      {"OddLength", header + "sample 1 \"s\" length 1001\n" + PatternText(0, {}) + "order 0\n", "3:21:", "is odd"},
      {"TinySample", header + "sample 1 \"s\" data 01 02\n" + PatternText(0, {}) + "order 0\n", "3:1:", "taken as empty"},
      {"VolumeAbove64", header + "sample 1 \"s\" length 100 volume 65\n" + PatternText(0, {}) + "order 0\n", "3:32:",
       "volume 65 is outside 0..64"},
      {"FinetuneOutOfRange", header + "sample 1 \"s\" length 100 finetune 16\n" + PatternText(0, {}) + "order 0\n", "3:34:",
       "finetune 16"},
      {"SynthWithoutLength", header + "sample 1 \"s\" synth saw pitch A-2\n" + PatternText(0, {}) + "order 0\n", "3:1:",
       "needs a length"},
      {"NoiseWithPitch", header + "sample 1 \"s\" synth noise pitch A-2\n", "3:26:", "noise has no pitch"},
      {"LayerPropertyBeforeSynth", header + "sample 1 \"s\" decay 100\n", "3:14:", "put 'synth WAVE' before it"},
      {"FilterAboveHalfRate", header + "sample 1 \"s\" synth noise lowpass 5000 length 100\n" + PatternText(0, {}) + "order 0\n",
       "3:14:", "not below half the sample rate"},
      {"UnknownWaveform", header + "sample 1 \"s\" synth organ\n", "3:20:", "unknown waveform 'organ'"},
      {"TwoSampleSources", header + "sample 1 \"s\" data 00 01 02 03 04 05 synth sine pitch C-2 length 10\n" + PatternText(0, {}) +
       "order 0\n", "3:1:", "one of synth, wav or data"},
      {"MissingWavFile", header + "sample 1 \"s\" wav \"no-such-file.wav\"\n" + PatternText(0, {}) + "order 0\n", "3:18:",
       "cannot open"},
      {"DuplicateSample", oneSample + "sample 1 \"again\"\n", "4:8:", "sample 1 is defined twice"},
      {"UnknownStatement", header + "tempo 125\n", "3:1:", "unknown statement 'tempo'"},
      {"UnknownSampleProperty", header + "sample 1 \"s\" colour red\n", "3:14:", "unknown sample property 'colour'"},
      {"UnclosedText", "title \"open\n", "1:7:", "no closing quote"},
      {"TitleTooLong", "title \"twenty-one characters\"\n", "1:7:", "longer than 20"},
      {"UnknownFormat", "format 4CHN\n", "1:8:", "unknown format '4CHN'"},
      {"FormatAfterSamples", oneSample + "format FLT4\n", "4:1:", "before samples and patterns"},
      {"NoOrderList", oneSample + PatternText(0, {}), "68: ", "no order list"},
      {"PatternNotDefined", oneSample + PatternText(0, {}) + "order 0 1\n", "69:1:", "pattern 1 is not defined"},
      {"PatternNeverStored", oneSample + PatternText(0, {}) + PatternText(3, {}) + "order 0\n", "69:1:",
       "pattern 3 is never stored"},
      {"SongLengthPastOrder", oneSample + PatternText(0, {}) + "order 0\nsonglength 2\n", "70:12:", "longer than the order list"},
      {"RestartOutsideSong", oneSample + "restart 1\n" + PatternText(0, {}) + "order 0\n", "4:9:", "restart position 1"},
      {"TooManyOrderEntries", oneSample + PatternText(0, {}) + "order" + [] {
         // Writes 129 entries, one more than the order list can hold. "order" takes 5 columns and
         // each entry 2, so entry n has its digit at column 5 + 2n, and the 129th is at 263.
         std::string entries;
         for (int i = 0; i < 129; ++i) entries += " 0";
         return entries;
       }() + "\n", "69:263:", "at most 128 positions"},
  };
}

// GoogleTest finds this function through the namespace of RefusalCase and prints the case name
// when a test fails, in place of the struct's raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// Builds each case and checks the error text three ways: it starts with file and place, contains
// the expected fault, and is composed of the error's own line, column and message.
TEST_P(Refusal, NamesFileLineAndFault) {
  const RefusalCase& c = GetParam();
  try {
    BuildModule(c.source, "case.modsrc");
    // A source that builds without an error must not pass, so this fails the test and returns. An
    // exception of another type is not caught below and fails the test as well.
    FAIL() << "accepted:\n" << c.source;
  } catch (const SourceError& error) {
    std::string text = error.what();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and a place named later in the text does not count.
    EXPECT_EQ(text.rfind("case.modsrc:" + c.where, 0), 0u) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ("case.modsrc:" + std::to_string(error.line()) + (error.column() ? ":" + std::to_string(error.column()) : "") +
                  ": " + error.message(),
              text);
  }
}

// The last argument names each test after its case, so that a single refusal can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(Sources, Refusal, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The raw period, D1A, F00 and E60 are kinds of values that the refusals above reject without
// 'lenient', and C7F is above the volume limit of 40 hex. Here they must reach the module
// unchanged.
TEST(Lenient, AcceptsValuesThePlayerTestsNeed) {
  // The loop of sample 2 ends at 200 + 8000 = 8200, far beyond its 4000 bytes. Volume 64 and
  // finetune 15 are the highest values allowed without 'lenient'.
  std::string source = OnePatternSong({{0, "| P120 01 D1A | --- 00 C7F | --- 00 F00 | --- 00 E60"}}, "lenient\n") +
                       "sample 2 \"short loop\" length 4000 loop 200 8000 volume 64 finetune 15\n";
  std::vector<std::uint8_t> bytes = BuildModule(source, "lenient.modsrc");
  Module module = ReadModule(bytes);
  // The last index picks the channel, counted from 0, so the first three checks read the cell P120
  // 01 D1A and the fourth reads C7F.
  EXPECT_EQ(module.at(0, 0, 0).period, 120);
  EXPECT_EQ(module.at(0, 0, 0).command, 0xD);
  EXPECT_EQ(module.at(0, 0, 0).param, 0x1A);
  EXPECT_EQ(module.at(0, 0, 1).param, 0x7F);
  // The samples count from 0, so this is sample 2. Loops are stored in words of two bytes: 200
  // bytes become 100 and 8000 become 4000, without being cut to the sample's length.
  EXPECT_EQ(module.samples[1].loopStart, 100);
  EXPECT_EQ(module.samples[1].loopLength, 4000);
}

// Even a lenient source has limits: a sample of 70000 bytes and a pattern with a 65th row must
// both still raise SourceError.
TEST(Lenient, StillRefusesWhatTheFileCannotHold) {
  std::string source = "lenient\nsample 1 \"s\" length 70000\n" + PatternText(0, {}) + "order 0\n";
  EXPECT_THROW(BuildModule(source, "x"), SourceError);
  // PatternText already writes rows 00 to 63, so the appended line is one row too many.
  source = "lenient\nsample 1 \"s\" length 10\n" + PatternText(0, {}) + "  64\norder 0\n";
  EXPECT_THROW(BuildModule(source, "x"), SourceError);
}

}  // namespace
}  // namespace modsource
