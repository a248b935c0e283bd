/*
 * Appends the blocks to one byte vector and notes the paragraph at which each begins. The zone
 * table comes last because it stores the zone positions found in the first loop. Each block has to
 * start on a paragraph boundary, so the size of every zone block must be a whole number of
 * paragraphs.
 */
#include "image_assembly.h"

namespace content {
namespace {

using namespace content::format;

// The division drops any remainder: with 16-byte paragraphs, 1230h and 1234h both give 123h.
uint16_t Paragraph(size_t offset) { return uint16_t(offset / ParagraphBytes); }

// Low byte first, as the PC reads words: 1234h is stored as 34h, 12h.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(value >> 8);
}

}  // namespace

ContentImageData AssembleImage(const std::vector<ZoneBlock>& zones, const Picture& picture,
                               const FontSheet& font, const std::vector<uint8_t>& pointer) {
  ContentImageData image;
  std::vector<uint8_t>& bytes = image.bytes;
  std::array<uint16_t, ZoneCount> zoneParagraphs{};
  for (int zone = 0; zone < ZoneCount; ++zone) {
    zoneParagraphs[zone] = Paragraph(bytes.size());
    bytes.insert(bytes.end(), zones[zone].bytes.begin(), zones[zone].bytes.end());
    image.pageCounts[zone] = zones[zone].pageCount;
  }

  image.pictureParagraph = Paragraph(bytes.size());
  bytes.insert(bytes.end(), picture.pixels.begin(), picture.pixels.end());
  bytes.insert(bytes.end(), picture.palette.begin(), picture.palette.end());

  const size_t fontStart = bytes.size();
  image.fontParagraph = Paragraph(fontStart);
  bytes.insert(bytes.end(), font.pixels.begin(), font.pixels.end());
  // Fills the gap between sheet and pointer. Since resize can also shorten, the sheet must not
  // reach past PointerOffset.
  bytes.resize(fontStart + PointerOffset, PanelColour);
  bytes.insert(bytes.end(), pointer.begin(), pointer.end());
  bytes.resize(fontStart + FontBlockBytes, 0);

  const size_t zoneTable = bytes.size();
  image.zoneTableParagraph = Paragraph(zoneTable);
  bytes.resize(zoneTable + ZoneTableBytes, 0);
  for (int zone = 0; zone < ZoneCount; ++zone) {
    const size_t blockWord = zoneTable + ZoneTableBlockWords + 2 * zone;
    PutWord(bytes, blockWord, zoneParagraphs[zone]);
    PutWord(bytes, zoneTable + ZoneTablePageTableWords + 2 * zone, zones[zone].pageTableOffset);
    PutWord(bytes, zoneTable + ZoneTableLinkTableWords + 2 * zone, zones[zone].linkTableOffset);
    // Only the block word depends on where the image is loaded; the two table offsets count from
    // the start of their zone's block.
    image.relocations.push_back(uint32_t(blockWord));
  }
  return image;
}

}  // namespace content
