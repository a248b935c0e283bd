/*
 * Routes each port access through a table of 65536 slots to the device attached there, then shows
 * it to the observer, if one is set. The inline pc:: calls dispatch through the same table, so
 * attaching, detaching and observing must keep its slots and fast paths in step.
 */
#include "port_bus.h"

#include <cassert>

namespace emu {

// The slots are never resized after this, so the pointer kept in the table stays valid.
PortBus::PortBus() : slots_(0x10000, pc::detail::PortSlot{nullptr, 0, false}) {
  table_.slots = slots_.data();
  chooseCardSlot();
}

void PortBus::attach(uint16_t firstPort, uint16_t count, PortDevice& device) {
  // A 32-bit counter lets a range end at FFFFh; a 16-bit one would wrap to 0 and never stop.
  for (uint32_t port = firstPort; port < uint32_t(firstPort) + count && port < 0x10000; ++port) {
    assert(slots_[port].handler == nullptr && "two devices on one port");
    slots_[port] = {&device, firstPort, false};
  }
  attachments_.push_back({firstPort, count, &device});
}

void PortBus::setFastDsp(uint16_t writePort, pc::detail::DspLatches& latches) {
  assert(slots_[writePort].handler && "a DSP's write port is attached first");
  assert((!table_.dsp || table_.dsp == &latches) && "one DSP on a bus");
  table_.dsp = &latches;
  dspPorts_.push_back(writePort);
  markDspPorts();
}

void PortBus::setObserver(Observer* observer) {
  // Set first, because both calls below read it to choose between fast and observed paths.
  observer_ = observer;
  table_.watched = observer != nullptr;
  chooseCardSlot();
  markDspPorts();
}

void PortBus::markDspPorts() {
  for (uint16_t port : dspPorts_) slots_[port].dspWrite = observer_ == nullptr;
}

void PortBus::detach(PortDevice& device) {
  for (const Attachment& each : attachments_)
    if (each.device == &device)
      for (uint32_t port = each.firstPort; port < uint32_t(each.firstPort) + each.count && port < 0x10000; ++port)
        slots_[port] = {nullptr, 0, false};
  std::erase_if(attachments_, [&](const Attachment& each) { return each.device == &device; });
  // Relies on the slots emptied above; a port left listed would be marked again by markDspPorts()
  // with no device behind it.
  std::erase_if(dspPorts_, [&](uint16_t port) { return slots_[port].handler == nullptr; });
}

uint8_t PortBus::in8(uint16_t port) {
  uint8_t value = pc::detail::DispatchIn8(table_, port);
  if (observer_) observer_->onAccess(false, false, port, value);
  return value;
}

void PortBus::out8(uint16_t port, uint8_t value) {
  pc::detail::DispatchOut8(table_, port, value);
  if (observer_) observer_->onAccess(true, false, port, value);
}

uint16_t PortBus::in16(uint16_t port) {
  uint16_t value = pc::detail::DispatchIn16(table_, port);
  if (observer_) observer_->onAccess(false, true, port, value);
  return value;
}

void PortBus::out16(uint16_t port, uint16_t value) {
  pc::detail::DispatchOut16(table_, port, value);
  if (observer_) observer_->onAccess(true, true, port, value);
}

uint16_t PortDevice::in16(uint16_t offset) {
  // Read in its own statement, as the operands of | have no fixed order and a read can change
  // device state.
  uint8_t low = in8(offset);
  return uint16_t(low | (in8(uint16_t(offset + 1)) << 8));
}

void PortDevice::out16(uint16_t offset, uint16_t value) {
  // Low byte first: 1234h at offset 0 sends 34h to 0, then 12h to 1.
  out8(offset, uint8_t(value));
  out8(uint16_t(offset + 1), uint8_t(value >> 8));
}

}  // namespace emu
