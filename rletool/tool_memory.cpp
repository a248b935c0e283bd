#include "tool_memory.h"

#include "pc/pc.h"

namespace rletool {

bool TakeBuffers(Buffers& buffers) {
  uint16_t largest = 0;
  if (pc::dos::Resize(pc::dos::ProgramSegment(), ProgramParagraphs, largest) != 0) return false;
  if (pc::dos::Allocate(BufferParagraphs, buffers.InputBuffer, largest) != 0) return false;
  if (pc::dos::Allocate(BufferParagraphs, buffers.OutputBuffer, largest) != 0) {
    pc::dos::Free(buffers.InputBuffer);
    return false;
  }
  return true;
}

void ReleaseBuffers(const Buffers& buffers) {
  pc::dos::Free(buffers.OutputBuffer);
  pc::dos::Free(buffers.InputBuffer);
}

}  // namespace rletool
