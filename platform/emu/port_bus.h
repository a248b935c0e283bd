#pragma once

#include <cstdint>
#include <vector>

namespace emu {

// A device answers the ports it was attached at. Handlers get the port's
// offset from the first port of the attached range.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t in8(uint16_t offset) = 0;
  virtual void out8(uint16_t offset, uint8_t value) = 0;
  // A 16-bit access is two byte accesses, low port first, unless a device
  // has a real 16-bit data path.
  virtual uint16_t in16(uint16_t offset);
  virtual void out16(uint16_t offset, uint16_t value);
};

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

  // Sees every access after it happened (tests, port logs).
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void onAccess(bool write, bool word, uint16_t port, uint16_t value) = 0;
  };
  void setObserver(Observer* observer) { observer_ = observer; }

 private:
  struct Slot {
    PortDevice* device = nullptr;
    uint16_t base = 0;
  };
  std::vector<Slot> slots_;
  Observer* observer_ = nullptr;
};

}  // namespace emu
