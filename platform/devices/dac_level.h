#pragma once

#include <cstddef>
#include <cstdint>

namespace emu {

// An unsigned 8-bit DAC value (80h at rest) as a 16-bit output sample.
constexpr int32_t DacLevel(uint8_t value) { return (int32_t(value) - 0x80) * 256; }

// A DAC holds its value until the next write: the same level for every frame.
// One at rest adds nothing, which the machine asks of every idle DAC at every
// timer interrupt.
inline void AddHeldLevels(int32_t* mix, size_t frames, uint8_t left, uint8_t right) {
  int32_t leftLevel = DacLevel(left);
  int32_t rightLevel = DacLevel(right);
  if (leftLevel == 0 && rightLevel == 0) return;
  for (size_t i = 0; i < frames; ++i) {
    mix[2 * i] += leftLevel;
    mix[2 * i + 1] += rightLevel;
  }
}

}  // namespace emu
