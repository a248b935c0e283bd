#include "pitch.h"

namespace vmk {

namespace {

constexpr uint32_t AmigaClockHz = 3546895;
// Periods below this come only from damaged cells; they would step past a
// whole loop in one frame.
constexpr uint16_t ShortestPeriod = 28 * SixteenthsPerPeriod;

// 2^(-finetune/96) and 2^(-semitones/12), x 32768.
constexpr uint16_t FinetuneFactor[16] = {32768, 32532, 32298, 32066, 31835, 31606, 31379, 31153,
                                         34716, 34467, 34219, 33973, 33728, 33486, 33245, 33005};
constexpr uint16_t SemitoneFactor[16] = {32768, 30929, 29193, 27554, 26008, 24548, 23170, 21870,
                                         20643, 19484, 18390, 17358, 16384, 15464, 14596, 13777};

uint16_t Shifted(uint32_t period, uint16_t semitones) { return uint16_t((period * SemitoneFactor[semitones]) >> 15); }

uint16_t Tuned(uint32_t period, uint8_t finetune) { return uint16_t((period * FinetuneFactor[finetune & 0x0F]) >> 15); }

}  // namespace

uint16_t NotePeriod(uint16_t cellPeriod, uint8_t finetune) {
  uint32_t period = uint32_t(cellPeriod) * SixteenthsPerPeriod;
  return Tuned(period > 0xFFFF ? 0xFFFF : period, finetune);
}

// In two halves, so that no 64-bit division is needed.
uint32_t StepConstant(uint32_t rateHz) {
  uint32_t scaled = AmigaClockHz << 4;
  uint32_t high = scaled / rateHz;
  uint32_t low = ((scaled % rateHz) << 16) / rateHz;
  return high << 16 | low;
}

uint32_t StepFor(uint32_t stepConstant, uint16_t period, uint8_t semitones) {
  uint16_t shifted = Shifted(period, semitones & 0x0F);
  return stepConstant / (shifted < ShortestPeriod ? ShortestPeriod : shifted);
}

}  // namespace vmk
