// The song length follows speed, tempo, pattern breaks and position jumps.
#include <gtest/gtest.h>

#include "modsource.h"
#include "test_sources.h"

namespace modsource {
namespace {

using testing::PatternText;

// The effect rows of patterns 0 and 1, played in that order, and the expected result. Rows that
// are not listed stay empty.
struct LengthCase {
  const char* name;
  testing::Rows first;
  testing::Rows second;
  double seconds;
  int rows;
  bool loopsBack;
};

class SongLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SongLength, CountsTheRowsAsPlayed) {
  const LengthCase& c = GetParam();
  std::string source = "sample 1 \"s\" data 01 02 03 04 05 06\n" + PatternText(0, c.first) + PatternText(1, c.second) +
                       "order 0 1\n";
  SongTiming timing = MeasureSong(ParseSource(source, "x").module);
  EXPECT_NEAR(timing.seconds, c.seconds, 1e-9);
  EXPECT_EQ(timing.rowsPlayed, c.rows);
  EXPECT_EQ(timing.loopsBack, c.loopsBack);
}

// At the default speed 6 and tempo 125 a tick lasts 2.5 / 125 = 0.02 s and a row 0.12 s. F64 is
// hexadecimal, so the tempo is 100 and a tick 0.025 s. A row with a break still plays: D00 on row
// 15 gives 16 + 64 = 80 rows. D32 is decimal and leaves rows 32 to 63, so 1 + 32 = 33. With B01
// and D10 in one row, 4 rows are followed by rows 10 to 63 of position 1, which are 54.
INSTANTIATE_TEST_SUITE_P(
    Songs, SongLength,
    ::testing::Values(LengthCase{"Plain", {}, {}, 128 * 0.12, 128, false},
                      LengthCase{"SpeedThree", {{0, "| F03 | | |"}}, {}, 128 * 0.06, 128, false},
                      LengthCase{"TempoHundred", {{0, "| | | | F64"}}, {}, 128 * 6 * 0.025, 128, false},
                      LengthCase{"SpeedChangeMidway", {{32, "| F0C | | |"}}, {}, 32 * 0.12 + 96 * 0.24, 128, false},
                      LengthCase{"BreakAfterRow15", {{15, "| | D00 | |"}}, {}, 80 * 0.12, 80, false},
                      LengthCase{"BreakIntoRow32", {{0, "| | | D32 |"}}, {}, 33 * 0.12, 33, false},
                      LengthCase{"JumpBackLoops", {}, {{31, "| B00 | | |"}}, 96 * 0.12, 96, true},
                      LengthCase{"JumpAndBreakInOneRow", {{3, "| B01 | D10 | |"}}, {}, (4 + 54) * 0.12, 58, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SongPositions, StartTimes) {
  // The break on row 47 ends position 0 after 48 rows, so position 2 starts after 48 + 64 = 112
  // rows.
  std::string source = "sample 1 \"s\" data 01 02 03 04 05 06\n" + PatternText(0, {{47, "| D00 | | |"}}) +
                       PatternText(1, {}) + "order 0 1 1\n";
  Module module = ParseSource(source, "x").module;
  EXPECT_DOUBLE_EQ(PositionStartSeconds(module, 0), 0.0);
  EXPECT_NEAR(PositionStartSeconds(module, 1), 48 * 0.12, 1e-9);
  EXPECT_NEAR(PositionStartSeconds(module, 2), 112 * 0.12, 1e-9);
}

}  // namespace
}  // namespace modsource
