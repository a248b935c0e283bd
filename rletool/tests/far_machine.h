// An emulated PC bound for the length of a test, with two 64 KB areas that
// stand in for the tools' DOS blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "emu/machine.h"

namespace rletool_test {

struct FarMachine {
  static constexpr uint16_t InputSegment = 0x1000;
  static constexpr uint16_t OutputSegment = 0x2000;

  emu::Machine machine;
  emu::BindScope bind{machine};

  void store(uint16_t segment, const std::vector<uint8_t>& bytes) {
    machine.memory().store(emu::Memory::linear(segment, 0), bytes.data(), uint32_t(bytes.size()));
  }
  std::vector<uint8_t> load(uint16_t segment, size_t count) {
    std::vector<uint8_t> bytes(count);
    machine.memory().load(emu::Memory::linear(segment, 0), bytes.data(), uint32_t(count));
    return bytes;
  }
};

}  // namespace rletool_test
