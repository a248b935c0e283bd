// Checks a content image through its byte layout alone, the way the reader
// finds things in it: the ZoneTable, the zone blocks with their PageTables and
// LinkTables, the picture with its palette, the font sheet and the pointer.
#pragma once

#include <cstdint>
#include <span>

namespace content::testing {

struct ImageUnderTest {
  std::span<const uint8_t> bytes;
  uint16_t zoneTableParagraph = 0;
  uint16_t pictureParagraph = 0;
  uint16_t fontParagraph = 0;
  std::span<const uint32_t> relocations;
};

// Reports every broken invariant as a test failure.
void ExpectValidImage(const ImageUnderTest& image);

}  // namespace content::testing
