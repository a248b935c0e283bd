// Records every port access of a machine, for comparing the card layer's
// sequences with what the card needs.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "emu/port_bus.h"

namespace cardtest {

struct Access {
  bool write;
  bool word;
  uint16_t port;
  uint16_t value;  // compared for writes only
  bool operator==(const Access& other) const {
    return write == other.write && word == other.word && port == other.port &&
           (!write || value == other.value);
  }
};

inline std::ostream& operator<<(std::ostream& out, const Access& access) {
  return out << (access.write ? "out" : "in") << (access.word ? "16 " : "8 ") << std::hex
             << access.port << (access.write ? " <- " : " -> ") << access.value << std::dec;
}

class PortRecorder : public emu::PortBus::Observer {
 public:
  void onAccess(bool write, bool word, uint16_t port, uint16_t value) override {
    accesses.push_back({write, word, port, value});
  }
  std::vector<Access> accesses;
};

// The accesses the card layer should make, written out step by step.
class Expected {
 public:
  explicit Expected(uint16_t base) : base_(base) {}
  void voice(uint8_t voice) { out8(0x102, voice); }
  void reg8(uint8_t reg, uint8_t value) {
    out8(0x103, reg);
    out8(0x105, value);
  }
  void reg16(uint8_t reg, uint16_t value) {
    out8(0x103, reg);
    accesses.push_back({true, true, uint16_t(base_ + 0x104), value});
  }
  void read8(uint8_t reg) {
    out8(0x103, reg);
    in8(0x105);
  }
  void delay() {
    for (int i = 0; i < 6; ++i) in8(0x000);
  }
  void in8(uint16_t offset) { accesses.push_back({false, false, uint16_t(base_ + offset), 0}); }
  void out8(uint16_t offset, uint8_t value) {
    accesses.push_back({true, false, uint16_t(base_ + offset), value});
  }
  std::vector<Access> accesses;

 private:
  uint16_t base_;
};

}  // namespace cardtest
