#pragma once

#include <cstdint>

namespace vmk {

// The dialog's device numbers.
enum class SoundDevice : uint8_t {
  DacLpt1 = 1,
  DacLpt2 = 2,
  SoundBlaster = 3,
  Speaker = 4,
  DacPairLpt1Lpt2 = 5,
  SoundBlasterPro = 6,
  StereoDacLpt1 = 7,
  StereoDacLpt2 = 8,
};

// What the set-up dialog fills in.
struct Settings {
  SoundDevice device = SoundDevice::DacLpt1;
  uint16_t blasterPort = 0x220;
  uint8_t blasterIrq = 7;
  uint16_t timerDivisor = 27;
};

// The timer's input clock as the kit counts it.
constexpr uint32_t TimerClockHz = 1193180;

constexpr uint32_t ReplayRateHz(uint16_t timerDivisor) { return TimerClockHz / timerDivisor; }

constexpr bool UsesBlaster(SoundDevice device) {
  return device == SoundDevice::SoundBlaster || device == SoundDevice::SoundBlasterPro;
}

constexpr bool PlaysMono(SoundDevice device) {
  return device == SoundDevice::DacLpt1 || device == SoundDevice::DacLpt2 || device == SoundDevice::SoundBlaster ||
         device == SoundDevice::Speaker;
}

}  // namespace vmk
