#pragma once

#include <cstdint>

namespace vmk {

// One output sample of the mixer, 16-bit signed per side.
struct StereoSample {
  int16_t left;
  int16_t right;
};

}  // namespace vmk
