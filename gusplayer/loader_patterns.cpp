#include "loader_steps.h"
#include "pc/pc.h"

namespace gus {

bool ReadPatterns(Module& module) {
  uint32_t patternBytes = uint32_t(module.PatternCount) * RowsPerPattern * CellBytes * module.ChannelCount;
  uint16_t block = 0;
  uint16_t largest = 0;
  if (pc::dos::Allocate(uint16_t(patternBytes / 16), block, largest) != 0) return false;
  module.PatternBlock = block;

  // A DOS read takes at most 65535 bytes: each whole 64 KB is read in two.
  uint16_t segment = block;
  for (uint32_t whole = patternBytes >> 16; whole != 0; --whole) {
    ReadZeroFilled(module.FileHandle, segment, 0, 0xFFFF);
    ReadZeroFilled(module.FileHandle, segment, 0xFFFF, 1);
    segment = uint16_t(segment + 0x1000);
  }
  ReadZeroFilled(module.FileHandle, segment, 0, uint16_t(patternBytes));
  return true;
}

}  // namespace gus
