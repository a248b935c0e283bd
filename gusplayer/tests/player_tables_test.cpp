// The period tables: every row falls from C-1 to B-3, and PeriodToNote maps
// each finetune-0 period to the note whose period is the smallest not below it.
#include <gtest/gtest.h>

#include "period_tables.h"

namespace gus {
namespace {

TEST(PeriodTables, RowsFallFromC1ToB3) {
  for (uint16_t row = 0; row < FinetuneCount; ++row) {
    for (uint16_t note = 0; note + 1 < NoteCount; ++note)
      EXPECT_GT(PeriodTable[row][note], PeriodTable[row][note + 1]) << "row " << row;
    EXPECT_EQ(LowerPitchLimit(row), PeriodTable[row][0]);
    EXPECT_EQ(UpperPitchLimit(row), PeriodTable[row][35]);
  }
  EXPECT_EQ(UpperPitchLimit(0), 113);
  EXPECT_EQ(UpperPitchLimit(7), 108);
  EXPECT_EQ(UpperPitchLimit(8), 120);
  EXPECT_EQ(LowerPitchLimit(0), 856);
  EXPECT_EQ(LowerPitchLimit(7), 814);
  EXPECT_EQ(LowerPitchLimit(8), 907);
}

TEST(PeriodTables, NegativeFinetunesAreTheNoteBelowShifted) {
  // Finetune -8 is finetune 0 a semitone lower: its row starts where row 0's C-1 is.
  for (uint16_t note = 1; note < NoteCount; ++note)
    EXPECT_EQ(PeriodTable[8][note], PeriodTable[0][note - 1]) << "note " << note;
}

TEST(PeriodTables, PeriodToNoteTakesTheSmallestPeriodNotBelow) {
  for (uint16_t period = 0; period <= HighestCellPeriod; ++period) {
    uint16_t note = PeriodToNote[period];
    ASSERT_LT(note, NoteCount);
    if (period <= 113) {
      EXPECT_EQ(note, 35) << period;
      continue;
    }
    EXPECT_GE(PeriodTable[0][note], period) << period;
    if (note + 1 < NoteCount) {
      EXPECT_LT(PeriodTable[0][note + 1], period) << period;
    }
  }
  EXPECT_EQ(PeriodToNote[856], 0);
  EXPECT_EQ(PeriodToNote[809], 0);
  EXPECT_EQ(PeriodToNote[808], 1);
  for (uint16_t period = 114; period <= 120; ++period) EXPECT_EQ(PeriodToNote[period], 34);
}

TEST(PeriodTables, PeriodsBeyondTheTableAreC1) {
  EXPECT_EQ(NoteOfPeriod(857), 0);
  EXPECT_EQ(NoteOfPeriod(907), 0);
  EXPECT_EQ(NoteOfPeriod(0xFFF), 0);
  EXPECT_EQ(NoteOfPeriod(428), 12);
}

}  // namespace
}  // namespace gus
