#include "port_bus.h"

#include <cassert>

namespace emu {

uint16_t PortDevice::in16(uint16_t offset) {
  uint8_t low = in8(offset);
  return uint16_t(low | (in8(uint16_t(offset + 1)) << 8));
}

void PortDevice::out16(uint16_t offset, uint16_t value) {
  out8(offset, uint8_t(value));
  out8(uint16_t(offset + 1), uint8_t(value >> 8));
}

PortBus::PortBus() : slots_(0x10000) {}

void PortBus::attach(uint16_t firstPort, uint16_t count, PortDevice& device) {
  for (uint32_t port = firstPort; port < uint32_t(firstPort) + count && port < 0x10000; ++port) {
    assert(slots_[port].device == nullptr && "two devices on one port");
    slots_[port] = {&device, firstPort};
  }
}

void PortBus::detach(PortDevice& device) {
  for (auto& slot : slots_)
    if (slot.device == &device) slot = {};
}

uint8_t PortBus::in8(uint16_t port) {
  const Slot& slot = slots_[port];
  uint8_t value = slot.device ? slot.device->in8(uint16_t(port - slot.base)) : 0xFF;
  if (observer_) observer_->onAccess(false, false, port, value);
  return value;
}

void PortBus::out8(uint16_t port, uint8_t value) {
  const Slot& slot = slots_[port];
  if (slot.device) slot.device->out8(uint16_t(port - slot.base), value);
  if (observer_) observer_->onAccess(true, false, port, value);
}

// A word access goes to the device of its first port as one access when the
// second port belongs to the same device; otherwise it splits into bytes.
uint16_t PortBus::in16(uint16_t port) {
  const Slot& slot = slots_[port];
  const Slot& next = slots_[uint16_t(port + 1)];
  uint16_t value;
  if (slot.device && slot.device == next.device) {
    value = slot.device->in16(uint16_t(port - slot.base));
  } else {
    uint8_t low = slot.device ? slot.device->in8(uint16_t(port - slot.base)) : 0xFF;
    uint8_t high = next.device ? next.device->in8(uint16_t(port + 1 - next.base)) : 0xFF;
    value = uint16_t(low | (high << 8));
  }
  if (observer_) observer_->onAccess(false, true, port, value);
  return value;
}

void PortBus::out16(uint16_t port, uint16_t value) {
  const Slot& slot = slots_[port];
  const Slot& next = slots_[uint16_t(port + 1)];
  if (slot.device && slot.device == next.device) {
    slot.device->out16(uint16_t(port - slot.base), value);
  } else {
    if (slot.device) slot.device->out8(uint16_t(port - slot.base), uint8_t(value));
    if (next.device) next.device->out8(uint16_t(port + 1 - next.base), uint8_t(value >> 8));
  }
  if (observer_) observer_->onAccess(true, true, port, value);
}

}  // namespace emu
