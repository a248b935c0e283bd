// The packed file: the marker byte M, the size of the whole file as a 16-bit
// little-endian word, then items. An item is a literal (one byte that is not M)
// or a run (M, value, count) standing for `count` copies of `value`.
#pragma once

#include <cstdint>

namespace rletool {

constexpr uint16_t HeaderBytes = 3;
constexpr uint16_t RunItemBytes = 3;
// A run item is only shorter than the literals from four bytes on.
constexpr uint8_t ShortestRun = 4;
constexpr uint8_t LongestRun = 255;
// Both the input and the packed file live in one 64 KB block, and the header's
// length field is 16 bits.
constexpr uint32_t LargestFile = 65535;
// FindMarker's answer when every byte value occurs.
constexpr uint16_t NoMarker = 256;

}  // namespace rletool
