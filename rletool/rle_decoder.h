// The decoder over far memory: the packed file at inputSegment:0, the
// original rebuilt at outputSegment:0 (a 64 KB block). Every byte of the file
// is checked before it is trusted, so a damaged file gives a fault, never a
// write outside the output's 65 535 bytes.
#pragma once

#include <cstdint>

namespace rletool {

enum class UnpackFault : uint8_t {
  None,
  ShorterThanHeader,  // fewer than the three header bytes
  LengthMismatch,     // the header's length is not the file's size; `value` holds it
  RunCutOff,          // a run item reaches past the end of the file
  RunTooShort,        // a run count below 4; `value` holds it
  MarkerRun,          // a run of the marker value, which the original never holds
  TooLong,            // the original would pass 65 535 bytes
  WrongMarker,        // not the marker of the original; `value` holds the right one
};

struct UnpackResult {
  UnpackFault fault = UnpackFault::None;
  uint16_t offset = 0;  // where in the file the fault lies
  uint16_t value = 0;
  uint16_t outputLength = 0;
};

UnpackResult UnpackRuns(uint16_t inputSegment, uint16_t fileSize, uint16_t outputSegment);

}  // namespace rletool
