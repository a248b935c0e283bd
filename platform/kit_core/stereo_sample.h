#pragma once

#include <cstdint>

namespace vmk {

// One output sample of the mixer, 16-bit signed per side.
struct StereoSample {
  int16_t left;
  int16_t right;
};

// What a mixer mixing for a mono device puts in a frame's `left`: the sides'
// sum over two, rounded down, so that its top byte is the mono DAC value.
constexpr int16_t MonoSample(int16_t left, int16_t right) { return int16_t((int32_t(left) + right) >> 1); }

}  // namespace vmk
