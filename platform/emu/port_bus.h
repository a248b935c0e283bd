#pragma once

#include <cstdint>
#include <vector>

#include "pc_target/ports.h"

namespace emu {

// The I/O port space. A port without a device reads FFh and ignores writes,
// like an empty ISA bus.
class PortBus {
 public:
  PortBus();
  void attach(uint16_t firstPort, uint16_t count, PortDevice& device);
  void detach(PortDevice& device);

  uint8_t in8(uint16_t port);
  uint16_t in16(uint16_t port);
  void out8(uint16_t port, uint8_t value);
  void out16(uint16_t port, uint16_t value);

  // Sees every access after it happened (tests, port logs). While there is
  // one, no fast slot is used.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void onAccess(bool write, bool word, uint16_t port, uint16_t value) = 0;
  };
  void setObserver(Observer* observer);

  // The fast slot: one card's latches, reached by the inline pc:: writes at
  // `latches.base` while nobody watches. The card's handlers stay attached.
  void setFastCard(pc::detail::CardLatches* latches) {
    fastCard_ = latches;
    chooseCardSlot();
  }
  pc::detail::CardLatches* fastCard() const { return fastCard_; }

  // Marks an attached port as a Sound Blaster's DSP write port, served by
  // `latches` (one DSP on a bus, at any number of bases); detach clears it.
  void setFastDsp(uint16_t writePort, pc::detail::DspLatches& latches);

  // What the inline pc:: port calls dispatch through while this bus is bound.
  pc::detail::PortTable* table() { return &table_; }

 private:
  void chooseCardSlot() { table_.card = observer_ || !fastCard_ ? &noCard_ : fastCard_; }
  void markDspPorts();

  std::vector<pc::detail::PortSlot> slots_;
  // What attach() was given, so that detach() need not look at every port.
  struct Attachment {
    uint16_t firstPort;
    uint16_t count;
    PortDevice* device;
  };
  std::vector<Attachment> attachments_;
  std::vector<uint16_t> dspPorts_;
  pc::detail::PortTable table_{};
  Observer* observer_ = nullptr;
  pc::detail::CardLatches* fastCard_ = nullptr;
  pc::detail::CardLatches noCard_{.base = pc::detail::CardLatches::NoCardBase};
};

}  // namespace emu
