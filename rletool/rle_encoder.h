// The encoder over far memory: the input at inputSegment:0, the packed file
// built at outputSegment:0 (a 64 KB block).
#pragma once

#include <cstdint>

namespace rletool {

// Writes the whole packed file, header included, and sets `outputLength`.
// Returns false when the packed file would pass LargestFile bytes; the output
// block then holds an unfinished file.
bool PackRuns(uint16_t inputSegment, uint16_t inputSize, uint8_t marker, uint16_t outputSegment,
              uint16_t& outputLength);

}  // namespace rletool
