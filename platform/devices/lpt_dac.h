#pragma once

#include <cstdint>

#include "emu/port_bus.h"
#include "emu/sound_source.h"

namespace emu {

// A Soundplayer on a parallel port: 8-bit DACs on the data lines. This one is
// the stereo kind: two latches, the left one selected by the Strobe line and
// the right one by Auto Feed (control register bits 0 and 1). With neither
// line raised a data byte goes to both latches, so a program that writes only
// the data register hears a plain mono DAC.
class LptDac : public SoundSource, public PortDevice {
 public:
  static constexpr uint16_t PortCount = 3;
  static constexpr uint16_t DataOffset = 0;
  static constexpr uint16_t StatusOffset = 1;
  static constexpr uint16_t ControlOffset = 2;
  static constexpr uint8_t SelectLeft = 0x01;   // Strobe
  static constexpr uint8_t SelectRight = 0x02;  // Auto Feed
  // Not busy, acknowledge high, selected, no error: an idle printer port.
  static constexpr uint8_t StatusIdle = 0xDF;
  // The BIOS leaves the printer's Init and Select In lines raised.
  static constexpr uint8_t ControlAtPowerOn = 0x0C;
  static constexpr uint8_t Midpoint = 0x80;

  LptDac() { reset(); }
  void reset();

  uint8_t in8(uint16_t offset) override;
  void out8(uint16_t offset, uint8_t value) override;
  void render(int32_t* mix, size_t frames) override;

  uint8_t left() const { return left_; }
  uint8_t right() const { return right_; }

 private:
  uint8_t data_ = 0;
  uint8_t control_ = 0;
  uint8_t left_ = 0;
  uint8_t right_ = 0;
};

}  // namespace emu
