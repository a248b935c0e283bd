// From Amiga periods to the mixer's step through a sample: how many sample
// bytes one output frame moves on, in 16.16 fixed point. Periods are counted
// in sixteenths, so that the high notes keep their tuning through slides.
#pragma once

#include <cstdint>

namespace vmk {

constexpr uint16_t SixteenthsPerPeriod = 16;
// The highest and lowest pitch a slide reaches: B-3 and C-1.
constexpr uint16_t HighestPitchPeriod = 113 * SixteenthsPerPeriod;
constexpr uint16_t LowestPitchPeriod = 856 * SixteenthsPerPeriod;

// The period a cell's note plays at with the sample's finetune (0..15). The
// trackers wrote a note's period of the finetune-0 row in the cell, so the
// cell is taken as the nearest note of C-1..B-3, and the note is tuned as
// libopenmpt tunes it. A period far outside those notes plays as it is.
uint16_t NotePeriod(uint16_t cellPeriod, uint8_t finetune);

// What a period sounds as at a replay rate: 2^20 x 3546895 / rate, the
// Amiga's PAL clock over the rate with 20 bits of fraction.
uint32_t StepConstant(uint32_t rateHz);

// The step for a period (sixteenths) with `semitones` (0..15) above it, as
// an arpeggio plays it.
uint32_t StepFor(uint32_t stepConstant, uint16_t period, uint8_t semitones);

}  // namespace vmk
