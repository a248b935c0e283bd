// What the kit's playback is checked against: libopenmpt on its own, and the
// port writes the kit makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "emu/port_bus.h"
#include "tone_level.h"

namespace kit_test {

// libopenmpt rendering the module file at `rateHz`, repeating, without
// dither, read in pieces of `pieceFrames`: interleaved left, right.
// libopenmpt's own result moves by a unit in the last place here and there
// with the size of its reads, so an exact comparison reads as the kit does.
std::vector<int16_t> ReferenceRender(const std::vector<uint8_t>& moduleFile, uint32_t rateHz, size_t frames,
                                     size_t pieceFrames);

// Every byte access to the ports, in order, while it lives.
class PortLog : public emu::PortBus::Observer {
 public:
  struct Access {
    bool write;
    uint16_t port;
    uint8_t value;
  };
  explicit PortLog(emu::PortBus& bus) : bus_(bus) { bus.setObserver(this); }
  ~PortLog() override { bus_.setObserver(nullptr); }
  void onAccess(bool write, bool, uint16_t port, uint16_t value) override {
    accesses.push_back({write, port, uint8_t(value)});
  }
  std::vector<uint8_t> writesTo(uint16_t port) const;
  size_t readsOf(uint16_t port) const;

  std::vector<Access> accesses;

 private:
  emu::PortBus& bus_;
};

}  // namespace kit_test
