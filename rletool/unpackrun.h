// UNPACKRUN in.RLE out: rebuilds the original of a packed file, after checking
// the whole file; a damaged one is refused and nothing is written.
#pragma once

#include <cstdint>

#include "command_tail.h"
#include "tool_memory.h"

namespace rletool {

struct UnpackRun {
  Buffers buffers;
  TailText names = {};
  const char* inputName = nullptr;
  const char* outputName = nullptr;
  uint16_t fileSize = 0;
  uint16_t outputLength = 0;
};

// The whole run of the tool; returns the exit status.
uint8_t UnpackRunMain(UnpackRun& tool);

}  // namespace rletool
