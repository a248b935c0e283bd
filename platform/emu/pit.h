#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "clock.h"
#include "port_bus.h"

namespace emu {

// The 8253/8254 interval timer at 40h-43h. Channel 0 drives IRQ 0; channel 2
// drives the speaker. A count of 0 means 65536.
class Pit : public PortDevice {
 public:
  struct Channel {
    uint8_t mode = 3;
    uint8_t access = 3;       // 1 low byte, 2 high byte, 3 low then high
    uint32_t count = 65536;   // the count in force
    std::optional<uint32_t> nextCount;  // written while running, taken at the period's end
    bool running = true;
    Ticks start = 0;          // when the current period began
    uint16_t written = 0;     // bytes collected of a two-byte count
    bool writeHigh = false;
    bool readHigh = false;
    std::optional<uint16_t> latch;
  };

  explicit Pit(const Ticks& now) : now_(now) { reset(); }
  void reset();

  uint8_t in8(uint16_t offset) override;
  void out8(uint16_t offset, uint8_t value) override;
  // Runs after every write: the speaker wakes from rest.
  void setOnWrite(std::function<void()> onWrite) { onWrite_ = std::move(onWrite); }

  // Channel 0: when its output next raises IRQ 0, if ever. Asked at every
  // interrupt, so inline.
  std::optional<Ticks> nextInterrupt() const {
    const Channel& channel = channels_[0];
    if (!channel.running) return std::nullopt;
    // Modes 2 and 3 repeat; mode 0 fires once and interruptTaken stops it.
    if (channel.mode == 0 || channel.mode == 2 || channel.mode == 3) return channel.start + channel.count;
    return std::nullopt;
  }
  // Called by the machine at that time: starts the next period.
  void interruptTaken();

  const Channel& channel(int index) const { return channels_[index]; }
  // Channel 2's output level at the current time, for the speaker; `gate` is
  // bit 0 of port 61h.
  bool channel2Output(bool gate) const { return outputAt(channels_[2], now_, gate); }
  // A channel's output at `time` (from its last count load on) as `channel`
  // is programmed; the speaker keeps copies to average it over output frames.
  static bool outputAt(const Channel& channel, Ticks time, bool gate);

 private:
  void write(uint16_t offset, uint8_t value);
  void loadCount(Channel& channel, uint32_t count);
  uint16_t currentCount(const Channel& channel) const;

  const Ticks& now_;
  std::array<Channel, 3> channels_;
  std::function<void()> onWrite_;
};

}  // namespace emu
