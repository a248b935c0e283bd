// The magazine's built-in content image, generated at build time by contentc
// from the sources in content/issue and content/art.
#pragma once

#include <cstdint>

namespace content {

struct ImageLayout {
  uint16_t zoneTableParagraph;  // paragraphs from the image start
  uint16_t pictureParagraph;    // BackgroundPicture block
  uint16_t fontParagraph;       // font block (FontSheet, PointerSprite)
};

extern const uint8_t ContentImage[];
extern const uint32_t ContentImageSize;
// Byte offsets of segment words in the image. The image is larger than 64 KB
// and the ZoneTable lies at its end, so the offsets take 32 bits.
extern const uint32_t ContentRelocations[];
extern const uint16_t ContentRelocationCount;
extern const ImageLayout ContentLayout;

}  // namespace content
