// Reads a raw content image the way the reader addresses it: the ZoneTable
// right after the font block, at the end of the image, and from there the
// zone blocks, page texts and link tables. Every access is bounds-checked.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image_format.h"

namespace content {

struct PageRangeLink {
  uint16_t first = 0;
  uint16_t last = 0;
};

class ImageView {
 public:
  // Returns nothing, with `error` set, when the bytes do not have the layout.
  static std::optional<ImageView> open(std::vector<uint8_t> bytes, std::string& error);

  uint32_t zoneTableOffset() const { return zoneTable_; }
  uint32_t pictureOffset() const { return picture_; }
  uint32_t fontOffset() const { return font_; }
  uint32_t zoneBlockOffset(int zone) const { return blockStart_[zone]; }
  uint32_t zoneBlockEnd(int zone) const { return blockEnd_[zone]; }
  uint16_t pageTableOffset(int zone) const;
  uint16_t linkTableOffset(int zone) const;

  // PageTable entries up to the LinkTable, less a final end-of-texts entry.
  int pageCount(int zone) const;
  // The page's bytes before its 0Dh; nothing when the page does not end
  // inside its zone block.
  std::optional<std::vector<uint8_t>> pageText(int zone, int page) const;

  // Zone 0: the zone each menu line opens (0: none).
  std::array<uint16_t, format::MenuLinkSlots> zoneLinks() const;
  // Zones 1-5: the page range each contents line opens (first 0: none).
  std::array<PageRangeLink, format::MenuLinkSlots> pageLinks(int zone) const;

  std::span<const uint8_t> picture() const { return span(picture_, format::PictureBytes); }
  std::span<const uint8_t> palette() const { return span(picture_ + format::PaletteOffset, format::PaletteBytes); }
  std::span<const uint8_t> fontSheet() const { return span(font_, format::FontSheetBytes); }
  std::span<const uint8_t> pointer() const { return span(font_ + format::PointerOffset, format::PointerBytes); }
  std::span<const uint8_t> bytes() const { return bytes_; }

  uint16_t word(uint32_t offset) const { return uint16_t(bytes_[offset] | bytes_[offset + 1] << 8); }

 private:
  explicit ImageView(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::span<const uint8_t> span(uint32_t offset, uint32_t size) const { return {bytes_.data() + offset, size}; }
  uint16_t zoneWord(uint32_t array, int zone) const { return word(zoneTable_ + array + 2 * zone); }

  std::vector<uint8_t> bytes_;
  uint32_t zoneTable_ = 0;
  uint32_t picture_ = 0;
  uint32_t font_ = 0;
  std::array<uint32_t, format::ZoneCount> blockStart_{};
  std::array<uint32_t, format::ZoneCount> blockEnd_{};
};

}  // namespace content
