// From Amiga periods to the mixer's step through a sample: how many sample
// bytes one output frame moves on, in 16.16 fixed point.
#pragma once

#include <cstdint>

namespace vmk {

// The highest and lowest pitch a slide reaches: B-3 and C-1.
constexpr uint16_t HighestPitchPeriod = 113;
constexpr uint16_t LowestPitchPeriod = 856;

// What a period sounds as at a replay rate: 2^20 x 3546895 / rate, the
// Amiga's PAL clock over the rate with 20 bits of fraction.
uint32_t StepConstant(uint32_t rateHz);

// The step for `period` with the sample's finetune (0..15) and `semitones`
// (0..15) above it, as an arpeggio plays it.
uint32_t StepFor(uint32_t stepConstant, uint16_t period, uint8_t finetune, uint8_t semitones);

}  // namespace vmk
