#include "rle_marker.h"

#include <array>

#include "pc/pc.h"
#include "rle_format.h"

namespace rletool {

// One pass marks the values present; the first unmarked one is what trying
// 0, 1, 2, ... against the whole input in turn would find.
uint16_t FindMarker(uint16_t segment, uint16_t size) {
  std::array<bool, 256> present{};
  for (uint16_t position = 0; position < size; ++position)
    present[pc::ReadByte(segment, position)] = true;
  for (uint16_t value = 0; value < 256; ++value)
    if (!present[value]) return value;
  return NoMarker;
}

}  // namespace rletool
