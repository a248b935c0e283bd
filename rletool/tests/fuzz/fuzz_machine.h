// The emulated PC the fuzz targets run the cores on, made once per process,
// with the tools' two 64 KB blocks and a third one to check results in.
#pragma once

#include <cstdint>

#include "emu/machine.h"
#include "fuzz_check.h"

namespace rletool_fuzz {

constexpr uint16_t InputSegment = 0x1000;
constexpr uint16_t OutputSegment = 0x2000;
constexpr uint16_t CheckSegment = 0x3000;

inline emu::Machine& FuzzMachine() {
  static emu::Machine machine;
  static emu::BindScope bind(machine);
  return machine;
}

using fuzz::Require;

}  // namespace rletool_fuzz
