/*
 * Rebuilds the original from a packed file while checking the header, the items and finally the
 * marker. UnpackRuns stops at the first fault and reports its place in the file through Fault; on
 * success the result holds the output's length.
 */
#include "rle_decoder.h"

#include "pc/pc.h"
#include "rle_format.h"
#include "rle_marker.h"

namespace rletool {

namespace {

// outputLength stays 0 in a fault, although part of the original may already stand in the output
// block.
UnpackResult Fault(UnpackFault fault, uint16_t offset, uint16_t value = 0) {
  UnpackResult result;
  result.fault = fault;
  result.offset = offset;
  result.value = value;
  return result;
}

}  // namespace

UnpackResult UnpackRuns(uint16_t inputSegment, uint16_t fileSize, uint16_t outputSegment) {
  if (fileSize < HeaderBytes) return Fault(UnpackFault::ShorterThanHeader, 0);
  uint8_t marker = pc::ReadByte(inputSegment, 0);
  uint16_t length = pc::ReadWord(inputSegment, 1);
  if (length != fileSize) return Fault(UnpackFault::LengthMismatch, 1, length);

  uint32_t written = 0;
  // 32 bits wide so that the bounds tests cannot wrap: at position 65 534 a run item would end at
  // 65 537, not at 1.
  uint32_t position = HeaderBytes;
  while (position < fileSize) {
    uint16_t item = uint16_t(position);
    uint8_t first = pc::ReadByte(inputSegment, item);
    if (first != marker) {
      if (written + 1 > LargestFile) return Fault(UnpackFault::TooLong, item);
      pc::WriteByte(outputSegment, uint16_t(written), first);
      ++written;
      ++position;
      continue;
    }
    if (position + RunItemBytes > fileSize) return Fault(UnpackFault::RunCutOff, item);
    uint8_t value = pc::ReadByte(inputSegment, uint16_t(item + 1));
    uint8_t count = pc::ReadByte(inputSegment, uint16_t(item + 2));
    if (value == marker) return Fault(UnpackFault::MarkerRun, item);
    if (count < ShortestRun) return Fault(UnpackFault::RunTooShort, item, count);
    if (written + count > LargestFile) return Fault(UnpackFault::TooLong, item);
    pc::Fill(outputSegment, uint16_t(written), value, count);
    written += count;
    position += RunItemBytes;
  }
  // The encoder takes the first value missing from the original; any other
  // marker is a damaged header, which can turn literals into runs unnoticed.
  uint16_t expected = FindMarker(outputSegment, uint16_t(written));
  // Neither literals nor accepted runs can produce the marker, so `expected` is never above it. A
  // difference means that a smaller value is missing too: marker 3 over the original 00 01 gives
  // 2.
  if (expected != marker) return Fault(UnpackFault::WrongMarker, 0, expected);
  UnpackResult result;
  result.outputLength = uint16_t(written);
  return result;
}

}  // namespace rletool
