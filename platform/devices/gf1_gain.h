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

// The share of each side at pan 0..15, 65536 as unity: the right channel's is
// sqrt(pan / 15), the left channel takes the entry of 15 - pan. The pair keeps
// the power constant; 6 and 9 mirror each other.
inline constexpr std::array<int32_t, 16> Gf1PanShare = {
    0,     16921, 23930, 29309, 33843, 37837, 41449, 44770,
    47861, 50764, 53510, 56122, 58617, 61011, 63314, 65536};

}  // namespace emu
