// PACKRUN fname.ext: packs one file of up to 65 535 bytes into fname.RLE.
#pragma once

#include <cstdint>

#include "command_tail.h"
#include "file_names.h"
#include "tool_memory.h"

namespace rletool {

struct PackRun {
  Buffers buffers;
  uint16_t inputSize = 0;
  uint8_t Marker = 0;
  uint16_t OutputLength = 0;
  TailText NameField = {};
  OutputNameText OutputName = {};
};

// The whole run of the tool; returns the exit status.
uint8_t PackRunMain(PackRun& tool);

}  // namespace rletool
