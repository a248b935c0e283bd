// The marker of a packed file: the first byte value, counting from 0, that
// occurs nowhere in the original, so that no literal can be taken for it.
#pragma once

#include <cstdint>

namespace rletool {

// Over the bytes at segment:0 .. size-1; NoMarker when all 256 values occur.
uint16_t FindMarker(uint16_t segment, uint16_t size);

}  // namespace rletool
