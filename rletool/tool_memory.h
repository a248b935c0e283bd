// The tools' memory: their own block grown to 130 000 bytes, then one 64 KB
// block for the file read and one for the file built.
#pragma once

#include <cstdint>

namespace rletool {

constexpr uint16_t ProgramParagraphs = 8125;
constexpr uint16_t BufferParagraphs = 4096;

struct Buffers {
  uint16_t InputBuffer = 0;
  uint16_t OutputBuffer = 0;
};

enum class MemoryOutcome : uint8_t { Taken, ProgramBlockRefused, BuffersRefused };

// Grows the program's block, then takes both buffers, or none: when the second
// is refused the first goes back.
MemoryOutcome TakeBuffers(Buffers& buffers);
void ReleaseBuffers(const Buffers& buffers);

}  // namespace rletool
