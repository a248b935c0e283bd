#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "port_bus.h"

namespace emu {

// The VGA's DAC (3C7h-3C9h) and input status register (3DAh). The foreground
// meets the vertical retrace through 3DAh: reading it outside a retrace waits
// for the next one, which is when the display shows the screen memory.
class Vga : public PortDevice {
 public:
  static constexpr uint16_t FirstPort = 0x3C0;
  static constexpr uint16_t PortCount = 0x20;
  static constexpr uint32_t RetraceHz = 70;

  explicit Vga(std::function<void()> waitForRetrace) : waitForRetrace_(std::move(waitForRetrace)) {}
  void reset();

  uint8_t in8(uint16_t offset) override;
  void out8(uint16_t offset, uint8_t value) override;

  // 256 entries of red, green, blue, 6 bits each.
  const std::array<uint8_t, 768>& palette() const { return palette_; }
  void setDefaultPalette();

 private:
  std::function<void()> waitForRetrace_;
  std::array<uint8_t, 768> palette_{};
  uint16_t writeIndex_ = 0;  // entry * 3 + component
  uint16_t readIndex_ = 0;
  bool inRetrace_ = false;
};

}  // namespace emu
