// Amiga periods of the three octaves a MOD plays, per finetune, and the way
// back from a pattern's period to its note.
#pragma once

#include <array>
#include <cstdint>

namespace gus {

constexpr uint16_t NoteCount = 36;      // C-1 .. B-3
constexpr uint16_t FinetuneCount = 16;  // rows 0..7: +0..+7, rows 8..15: -8..-1
constexpr uint16_t HighestCellPeriod = 856;

// One row per finetune; each row falls from C-1 (its largest period) to B-3.
extern const std::array<std::array<uint16_t, NoteCount>, FinetuneCount> PeriodTable;

// For each finetune-0 period 0..856, the note whose period is the smallest one
// not below it; 113 and less give B-3.
extern const std::array<uint8_t, HighestCellPeriod + 1> PeriodToNote;

// PeriodToNote for any period: the periods above it (a negative finetune near
// C-1, or a hand-made cell) count as C-1.
inline uint16_t NoteOfPeriod(uint16_t period) {
  return period > HighestCellPeriod ? 0 : PeriodToNote[period];
}

// The highest pitch a slide may reach: the row's B-3.
inline uint16_t UpperPitchLimit(uint16_t finetune) { return PeriodTable[finetune][NoteCount - 1]; }
// The lowest pitch: the row's C-1.
inline uint16_t LowerPitchLimit(uint16_t finetune) { return PeriodTable[finetune][0]; }

}  // namespace gus
