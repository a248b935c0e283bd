// The whole content image: zone blocks, picture, font block, ZoneTable.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "font_source.h"
#include "image_format.h"
#include "picture_source.h"
#include "zone_builder.h"

namespace content {

struct ContentImageData {
  std::vector<uint8_t> bytes;
  // Byte offsets of the ZoneTable's block words, which the program loader
  // turns from paragraphs into segments.
  std::vector<uint32_t> relocations;
  uint16_t zoneTableParagraph = 0;
  uint16_t pictureParagraph = 0;
  uint16_t fontParagraph = 0;
  std::array<int, format::ZoneCount> pageCounts{};
};

ContentImageData AssembleImage(const std::vector<ZoneBlock>& zones, const Picture& picture,
                               const FontSheet& font, const std::vector<uint8_t>& pointer);

}  // namespace content
