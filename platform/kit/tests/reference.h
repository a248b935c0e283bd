// What the kit's playback is checked against: libopenmpt on its own, and the
// port writes the kit makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "emu/port_bus.h"

namespace kit_test {

// libopenmpt rendering the module file at `rateHz`, repeating, without
// dither: interleaved left, right.
std::vector<int16_t> ReferenceRender(const std::vector<uint8_t>& moduleFile, uint32_t rateHz, size_t frames);

// Every byte written to one port, in order.
class PortWrites : public emu::PortBus::Observer {
 public:
  PortWrites(emu::PortBus& bus, uint16_t port) : bus_(bus), port_(port) { bus.setObserver(this); }
  ~PortWrites() override { bus_.setObserver(nullptr); }
  void onAccess(bool write, bool, uint16_t port, uint16_t value) override {
    if (write && port == port_) values.push_back(uint8_t(value));
  }
  std::vector<uint8_t> values;

 private:
  emu::PortBus& bus_;
  uint16_t port_;
};

// The level of one frequency in a channel of interleaved stereo sound
// (Goertzel), as an amplitude in the samples' own units.
double ToneLevel(const std::vector<int16_t>& stereo, int channel, uint32_t rateHz, double frequencyHz);

}  // namespace kit_test
