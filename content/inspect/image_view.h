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
  static std::optional<ImageView> Open(std::vector<uint8_t> bytes, std::string& error);

  uint32_t ZoneTableOffset() const { return zoneTable_; }
  uint32_t PictureOffset() const { return picture_; }
  uint32_t FontOffset() const { return font_; }
  uint32_t ZoneBlockOffset(int zone) const { return blockStart_[zone]; }
  uint32_t ZoneBlockEnd(int zone) const { return blockEnd_[zone]; }
  uint16_t PageTableOffset(int zone) const;
  uint16_t LinkTableOffset(int zone) const;

  // PageTable entries up to the LinkTable, less a final end-of-texts entry.
  int PageCount(int zone) const;
  // The page's bytes before its 0Dh; nothing when the page does not end
  // inside its zone block.
  std::optional<std::vector<uint8_t>> PageText(int zone, int page) const;

  // Zone 0: the zone each menu line opens (0: none).
  std::array<uint16_t, format::MenuLinkSlots> ZoneLinks() const;
  // Zones 1-5: the page range each contents line opens (first 0: none).
  std::array<PageRangeLink, format::MenuLinkSlots> PageLinks(int zone) const;

  std::span<const uint8_t> Picture() const { return Span(picture_, format::PictureBytes); }
  std::span<const uint8_t> Palette() const { return Span(picture_ + format::PaletteOffset, format::PaletteBytes); }
  std::span<const uint8_t> FontSheet() const { return Span(font_, format::FontSheetBytes); }
  std::span<const uint8_t> Pointer() const { return Span(font_ + format::PointerOffset, format::PointerBytes); }
  std::span<const uint8_t> Bytes() const { return bytes_; }

  uint16_t Word(uint32_t offset) const { return uint16_t(bytes_[offset] | bytes_[offset + 1] << 8); }

 private:
  explicit ImageView(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::span<const uint8_t> Span(uint32_t offset, uint32_t size) const { return {bytes_.data() + offset, size}; }
  uint16_t ZoneWord(uint32_t array, int zone) const { return Word(zoneTable_ + array + 2 * zone); }

  std::vector<uint8_t> bytes_;
  uint32_t zoneTable_ = 0;
  uint32_t picture_ = 0;
  uint32_t font_ = 0;
  std::array<uint32_t, format::ZoneCount> blockStart_{};
  std::array<uint32_t, format::ZoneCount> blockEnd_{};
};

}  // namespace content
