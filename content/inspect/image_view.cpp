/*
 * Finds the parts of a content image by working back from its end, then answers questions about
 * zones, pages and links from the offsets found. open() does the layout checks once and stores the
 * block bounds; the accessors index the bytes with those bounds and do not repeat the checks, so
 * they rely on a view that open() returned and on a zone from 0 to 5.
 */
#include "image_view.h"

namespace content {

using namespace content::format;

std::optional<ImageView> ImageView::open(std::vector<uint8_t> bytes, std::string& error) {
  ImageView view(std::move(bytes));
  const uint32_t size = uint32_t(view.bytes_.size());
  if (size < ZoneTableBytes + FontBlockBytes + PictureBlockBytes) {
    error = "the image is too small to hold a picture, a font and a ZoneTable";
    return std::nullopt;
  }
  // The tail has a fixed size: 36 bytes of ZoneTable, 13280 of font and 64768 of picture, 78084 in
  // all. The size check above keeps these subtractions from wrapping below zero.
  view.zoneTable_ = size - ZoneTableBytes;
  view.font_ = view.zoneTable_ - FontBlockBytes;
  view.picture_ = view.font_ - PictureBlockBytes;
  if (view.zoneTable_ % ParagraphBytes != 0) {
    error = "the ZoneTable does not start on a paragraph";
    return std::nullopt;
  }
  for (int zone = 0; zone < ZoneCount; ++zone) {
    view.blockStart_[zone] = uint32_t(view.zoneWord(ZoneTableBlockWords, zone)) * ParagraphBytes;
  }
  // A block ends where the next one starts, so all starts must be read first. The last block ends
  // at the picture, and start <= end for every zone keeps all blocks in front of it.
  for (int zone = 0; zone < ZoneCount; ++zone) {
    view.blockEnd_[zone] = zone + 1 < ZoneCount ? view.blockStart_[zone + 1] : view.picture_;
    const uint32_t start = view.blockStart_[zone];
    const uint32_t end = view.blockEnd_[zone];
    // Zone 0 has one word per link slot (36 bytes), the other zones a first and last page (72
    // bytes).
    const uint32_t linkBytes = 2 * MenuLinkSlots * (zone == MainMenuZone ? 1 : 2);
    const std::string name = "zone " + std::to_string(zone);
    if (start > end || end - start > MaxZoneBlockBytes) {
      error = name + ": its block does not lie between the blocks around it";
      return std::nullopt;
    }
    const uint32_t pageTable = view.pageTableOffset(zone);
    const uint32_t linkTable = view.linkTableOffset(zone);
    if (pageTable >= linkTable || (linkTable - pageTable) % 2 != 0 || linkTable + linkBytes > end - start) {
      error = name + ": its PageTable and LinkTable do not fit its block";
      return std::nullopt;
    }
  }
  return view;
}

uint16_t ImageView::pageTableOffset(int zone) const { return zoneWord(ZoneTablePageTableWords, zone); }

uint16_t ImageView::linkTableOffset(int zone) const { return zoneWord(ZoneTableLinkTableWords, zone); }

int ImageView::pageCount(int zone) const {
  const uint16_t pageTable = pageTableOffset(zone);
  const int entries = (linkTableOffset(zone) - pageTable) / 2;
  // A last entry that points back at the PageTable is not a page: tables at 100 and 106 give three
  // entries, and a last word of 100 leaves two pages. open() guarantees at least one entry.
  const uint16_t last = word(blockStart_[zone] + pageTable + 2 * (entries - 1));
  return last == pageTable ? entries - 1 : entries;
}

std::optional<std::vector<uint8_t>> ImageView::pageText(int zone, int page) const {
  if (page < 0 || page >= pageCount(zone)) return std::nullopt;
  const uint32_t start = blockStart_[zone];
  uint32_t at = start + word(start + pageTableOffset(zone) + 2 * page);
  std::vector<uint8_t> text;
  for (; at < blockEnd_[zone]; ++at) {
    if (bytes_[at] == PageEndByte) return text;
    text.push_back(bytes_[at]);
  }
  return std::nullopt;
}

std::array<uint16_t, MenuLinkSlots> ImageView::zoneLinks() const {
  std::array<uint16_t, MenuLinkSlots> links{};
  const uint32_t table = blockStart_[MainMenuZone] + linkTableOffset(MainMenuZone);
  for (int line = 0; line < MenuLinkSlots; ++line) links[line] = word(table + 2 * line);
  return links;
}

std::array<PageRangeLink, MenuLinkSlots> ImageView::pageLinks(int zone) const {
  std::array<PageRangeLink, MenuLinkSlots> links{};
  const uint32_t table = blockStart_[zone] + linkTableOffset(zone);
  for (int line = 0; line < MenuLinkSlots; ++line) {
    links[line] = {word(table + 4 * line), word(table + 4 * line + 2)};
  }
  return links;
}

}  // namespace content
