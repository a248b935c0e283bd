/*
 * Resizes the program's block before allocating, since DOS grows a block in place and a buffer
 * right behind it would be in the way. ReleaseBuffers frees both buffers unchecked, so it belongs
 * after a Taken outcome.
 */
#include "tool_memory.h"

#include "pc/pc.h"

namespace rletool {

MemoryOutcome TakeBuffers(Buffers& buffers) {
  uint16_t largest = 0;
  if (pc::dos::Resize(pc::dos::ProgramSegment(), ProgramParagraphs, largest) != 0)
    return MemoryOutcome::ProgramBlockRefused;
  if (pc::dos::Allocate(BufferParagraphs, buffers.InputBuffer, largest) != 0)
    return MemoryOutcome::BuffersRefused;
  if (pc::dos::Allocate(BufferParagraphs, buffers.OutputBuffer, largest) != 0) {
    pc::dos::Free(buffers.InputBuffer);
    return MemoryOutcome::BuffersRefused;
  }
  return MemoryOutcome::Taken;
}

void ReleaseBuffers(const Buffers& buffers) {
  pc::dos::Free(buffers.OutputBuffer);
  pc::dos::Free(buffers.InputBuffer);
}

}  // namespace rletool
