// The GF1's loudness laws: the 12-bit logarithmic volume and the pan position
// as an attenuation of it.
#pragma once

#include <array>
#include <cstdint>

namespace emu {

// Linear gain of a 12-bit volume (exponent in bits 11..8, mantissa below), with
// 65536 as unity: (256 + mantissa) x 2^exponent / 2^24. Each exponent step is
// one octave, the mantissa is linear inside it, and 0 is silence.
constexpr std::array<uint16_t, 4096> MakeGf1Gain() {
  std::array<uint16_t, 4096> gain{};
  for (uint32_t level = 0; level < 4096; ++level)
    gain[level] = uint16_t(((256 + (level & 0xFF)) << (level >> 8)) >> 8);
  return gain;
}
inline constexpr std::array<uint16_t, 4096> Gf1Gain = MakeGf1Gain();

// Attenuation of the left channel at pan 0..15, in volume units (256 to the
// octave): -128 x log2((15 - pan) / 15), full at 15. The right channel takes
// the entry of 15 - pan, which makes the pair constant-power.
inline constexpr std::array<uint16_t, 16> Gf1PanOffset = {
    0, 13, 26, 41, 57, 75, 94, 116, 141, 169, 203, 244, 297, 372, 500, 4095};

// The gain of `level` after taking `offset` off it.
constexpr uint16_t Gf1GainAfter(uint16_t level, uint16_t offset) {
  return level > offset ? Gf1Gain[level - offset] : 0;
}

}  // namespace emu
