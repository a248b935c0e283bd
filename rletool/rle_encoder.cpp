#include "rle_encoder.h"

#include "pc/pc.h"
#include "rle_format.h"

namespace rletool {

namespace {

struct Output {
  uint16_t segment;
  uint32_t length;
};

bool Put(Output& output, uint8_t value) {
  if (output.length >= LargestFile) return false;
  pc::WriteByte(output.segment, uint16_t(output.length), value);
  ++output.length;
  return true;
}

// Runs of one to three bytes stay literal: a run item would be no shorter.
bool PutRun(Output& output, uint8_t marker, uint8_t runByte, uint8_t runCount) {
  if (runCount >= ShortestRun)
    return Put(output, marker) && Put(output, runByte) && Put(output, runCount);
  for (uint8_t i = 0; i < runCount; ++i)
    if (!Put(output, runByte)) return false;
  return true;
}

}  // namespace

// A run ends at a different byte, at the end of the input, or at 255 bytes;
// the byte after a full run starts a new one even when it has the same value.
bool PackRuns(uint16_t inputSegment, uint16_t inputSize, uint8_t marker, uint16_t outputSegment,
              uint16_t& outputLength) {
  Output output{outputSegment, HeaderBytes};
  uint16_t position = 0;
  while (position < inputSize) {
    uint8_t runByte = pc::ReadByte(inputSegment, position++);
    uint8_t runCount = 1;
    while (position < inputSize && runCount < LongestRun &&
           pc::ReadByte(inputSegment, position) == runByte) {
      ++runCount;
      ++position;
    }
    if (!PutRun(output, marker, runByte, runCount)) return false;
  }
  pc::WriteByte(outputSegment, 0, marker);
  pc::WriteWord(outputSegment, 1, uint16_t(output.length));
  outputLength = uint16_t(output.length);
  return true;
}

}  // namespace rletool
