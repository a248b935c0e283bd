// I/O ports on the emulated PC: the bound machine's port table, dispatched
// inline because loaders write card memory one port access at a time.
#pragma once

#include <cstdint>

#include "pc_target/port_device.h"

namespace pc::detail {

struct PortSlot {
  emu::PortDevice* handler;
  uint16_t base;
  // A Sound Blaster's DSP write port (2XCh), answered from PortTable::dsp:
  // the status by In8, the bytes of the sample feed. Never set while the bus
  // is watched.
  bool dspWrite;
};

// The latches behind a sound card's register select (P+103h), data
// (P+104h/105h) and memory (P+107h) ports, which a loader writes five times
// for every byte of card memory: the card's DRAM address registers (43h, 44h)
// and its memory are reached here without a call. Every other access goes to
// the card's handlers, which keep these same latches.
struct CardLatches {
  static constexpr uint32_t MemoryBytes = 0x100000;
  static constexpr uint8_t DramAddressLow = 0x43;
  static constexpr uint8_t DramAddressHigh = 0x44;
  // The base of the latches that stand in when there is no fast card: its
  // ports lie above the 16-bit port space, so no access reaches them.
  static constexpr uint32_t NoCardBase = 0x10000;

  // The latches are wider than the registers: a byte store may alias any
  // object, so between two of them the inline accesses would load the port
  // table, the card's base and the caller's port again.
  uint32_t base = 0;
  uint32_t selectedRegister = 0;
  uint32_t dataLow = 0;  // a byte at P+104h waits here for its high byte
  // Kept as the two registers, each stored whole, so that a byte write
  // never waits on a wider read of half-written address.
  uint32_t dramLow = 0;
  uint32_t dramHigh = 0;
  uint8_t* memory = nullptr;  // MemoryBytes and a mirror of the first byte after them

  uint32_t dramAddress() const { return (dramHigh << 16 | dramLow) & (MemoryBytes - 1); }
  void writeMemory(uint8_t value) {
    uint32_t address = dramAddress();
    memory[address] = value;
    if (address == 0) memory[MemoryBytes] = value;
  }
};

// The DSP behind a Sound Blaster's write port, which the sample feed polls
// and writes four times for every stereo frame through the direct DAC
// command: the status read, the command and its DAC byte are answered here
// without a call. Every other access goes to the card's handlers, which keep
// these same latches.
struct DspLatches {
  static constexpr uint8_t Ready = 0x7F;  // status bit 7 clear: the next byte is taken at once
  static constexpr uint8_t DirectDac = 0x10;
  static constexpr uint8_t Midpoint = 0x80;

  bool dacByteNext = false;  // a direct DAC command waits for its byte
  bool stereo = false;       // the mixer's stereo switch: DAC bytes alternate left, right
  bool rightNext = false;
  uint8_t left = Midpoint;
  uint8_t right = Midpoint;

  // True when the byte was one the latches take.
  bool write(uint8_t value) {
    if (dacByteNext) {
      dacByteNext = false;
      if (!stereo) {
        left = right = value;
      } else {
        (rightNext ? right : left) = value;
        rightNext = !rightNext;
      }
      return true;
    }
    if (value != DirectDac) return false;
    dacByteNext = true;
    return true;
  }
};

// One slot per port; `watched` sends every access through the bus, which
// tells its observer. The fast slots need not ask it: `card` holds the
// latches at NoCardBase while the bus is watched or has no card, and no slot
// is marked as a DSP's write port while it is watched. `dsp` serves those.
struct PortTable {
  PortSlot* slots;
  bool watched;
  CardLatches* card;
  DspLatches* dsp;
};

// Set while a machine is bound.
extern PortTable* ports;

// What a port's handler answers; the handlers keep the same latches as the
// fast slots. A port without a device reads FFh and ignores writes, like an
// empty ISA bus.
inline uint8_t DispatchIn8(const PortTable& table, uint16_t port) {
  const PortSlot& slot = table.slots[port];
  return slot.handler ? slot.handler->in8(uint16_t(port - slot.base)) : 0xFF;
}
inline void DispatchOut8(const PortTable& table, uint16_t port, uint8_t value) {
  const PortSlot& slot = table.slots[port];
  if (slot.handler) slot.handler->out8(uint16_t(port - slot.base), value);
}
// A word goes to one handler as one access when it owns both ports; otherwise
// it splits into bytes.
inline uint16_t DispatchIn16(const PortTable& table, uint16_t port) {
  const PortSlot& slot = table.slots[port];
  if (slot.handler && slot.handler == table.slots[uint16_t(port + 1)].handler)
    return slot.handler->in16(uint16_t(port - slot.base));
  uint8_t low = DispatchIn8(table, port);
  return uint16_t(low | (DispatchIn8(table, uint16_t(port + 1)) << 8));
}
inline void DispatchOut16(const PortTable& table, uint16_t port, uint16_t value) {
  const PortSlot& slot = table.slots[port];
  if (slot.handler && slot.handler == table.slots[uint16_t(port + 1)].handler) {
    slot.handler->out16(uint16_t(port - slot.base), value);
    return;
  }
  DispatchOut8(table, port, uint8_t(value));
  DispatchOut8(table, uint16_t(port + 1), uint8_t(value >> 8));
}

// True when the access was one the card's latches take.
inline bool OutToCard(CardLatches& card, uint16_t port, uint8_t value) {
  switch (port - card.base) {
    case 0x103:
      card.selectedRegister = value;
      card.dataLow = 0;
      return true;
    case 0x105:
      if (card.selectedRegister != CardLatches::DramAddressHigh) return false;
      card.dramHigh = value;
      return true;
    case 0x107: card.writeMemory(value); return true;
    default: return false;
  }
}
inline bool OutToCard(CardLatches& card, uint16_t port, uint16_t value) {
  if (port - card.base != 0x104 || card.selectedRegister != CardLatches::DramAddressLow) return false;
  card.dramLow = value;
  return true;
}
// True when the byte was one a DSP's latches take.
inline bool OutToDsp(const PortTable& table, uint16_t port, uint8_t value) {
  return table.slots[port].dspWrite && table.dsp->write(value);
}

uint8_t WatchedIn8(uint16_t port);
uint16_t WatchedIn16(uint16_t port);
// The writes no fast slot takes, out of line so that the inline ones stay
// short: through the bus, to the port's handler and the bus's observer.
void OutThroughBus8(uint16_t port, uint8_t value);
void OutThroughBus16(uint16_t port, uint16_t value);

}  // namespace pc::detail

namespace pc {

inline uint8_t In8(uint16_t port) {
  const detail::PortTable& table = *detail::ports;
  if (table.slots[port].dspWrite) return detail::DspLatches::Ready;
  return table.watched ? detail::WatchedIn8(port) : detail::DispatchIn8(table, port);
}
inline uint16_t In16(uint16_t port) {
  return detail::ports->watched ? detail::WatchedIn16(port) : detail::DispatchIn16(*detail::ports, port);
}
// Writes ask only the card's latches inline; the sample feed asks the DSP's.
inline void Out8(uint16_t port, uint8_t value) {
  if (!detail::OutToCard(*detail::ports->card, port, value)) detail::OutThroughBus8(port, value);
}
inline void Out16(uint16_t port, uint16_t value) {
  if (!detail::OutToCard(*detail::ports->card, port, value)) detail::OutThroughBus16(port, value);
}

}  // namespace pc
