#pragma once

#include <cstdint>

namespace emu {

// Machine time counts input clocks of the interval timer since power-on. Every
// device derives its own rate from it; nothing uses floating-point time.
using Ticks = uint64_t;
constexpr uint32_t PitClockHz = 1193182;

// The machine's sound output: 16-bit stereo at this rate.
constexpr uint32_t OutputRateHz = 48000;

// Output frame k covers machine time [TickOfFrame(k), TickOfFrame(k + 1)).
constexpr uint64_t FramesBefore(Ticks time) { return time * OutputRateHz / PitClockHz; }
constexpr Ticks TickOfFrame(uint64_t frame) {
  return (frame * PitClockHz + OutputRateHz - 1) / OutputRateHz;
}
constexpr Ticks TicksFromMicroseconds(uint64_t us) { return us * PitClockHz / 1000000; }

}  // namespace emu
