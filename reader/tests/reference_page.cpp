/*
 * Renders a page straight from the content image and cuts the same window out of a captured screen
 * for comparison. ContentView turns a zone number into a block start and table offsets;
 * ReferenceWindow follows these to the page's text and draws the font cells into a buffer. Callers
 * must pass zones, lines and pages that exist in the image, as offsets are used as they come.
 */
#include "reference_page.h"

#include <cstddef>

#include "content_image.h"

namespace reader_test {

uint16_t ContentView::word(uint32_t at) const {
  return uint16_t(content::ContentImage[at] | (content::ContentImage[at + 1] << 8));
}
uint8_t ContentView::byte(uint32_t at) const { return content::ContentImage[at]; }

// The ZoneTable as stored, before the loader relocates it.
uint16_t ContentView::zoneBlock(int zone) const {
  return word(uint32_t(content::ContentLayout.zoneTableParagraph) * 16 + uint32_t(zone) * 2);
}
uint16_t ContentView::pageTableOffset(int zone) const {
  // Three arrays of six words follow one another: blocks at 0, page tables at 12, link tables at
  // 24. Zone 3's page table offset is thus at 12 + 6 = 18.
  return word(uint32_t(content::ContentLayout.zoneTableParagraph) * 16 + 12 + uint32_t(zone) * 2);
}
uint16_t ContentView::linkTableOffset(int zone) const {
  return word(uint32_t(content::ContentLayout.zoneTableParagraph) * 16 + 24 + uint32_t(zone) * 2);
}
uint16_t ContentView::menuLink(int line) const {
  return word(blockStart(0) + linkTableOffset(0) + uint32_t(line) * 2);
}
std::pair<uint16_t, uint16_t> ContentView::articleLink(int zone, int line) const {
  // Four bytes a line, against two in zone 0's table, so zone 0 must not be passed here.
  uint32_t at = blockStart(zone) + linkTableOffset(zone) + uint32_t(line) * 4;
  return {word(at), word(at + 2)};
}

std::set<std::pair<int, int>> ContentView::reachablePages() const {
  std::set<std::pair<int, int>> pages{{0, 0}};
  for (int line = 0; line < 18; ++line) {
    int zone = menuLink(line);
    if (zone == 0) continue;
    pages.insert({zone, 0});
    for (int entry = 0; entry < 18; ++entry) {
      auto [first, last] = articleLink(zone, entry);
      if (first == 0) continue;
      for (int page = first; page <= last; ++page) pages.insert({zone, page});
    }
  }
  return pages;
}

std::vector<uint8_t> ReferenceWindow(int zone, int page, int rowsPerLine) {
  ContentView view;
  std::vector<uint8_t> buffer(320 * 200 + 320 * 8, 0x7F);
  uint32_t block = view.blockStart(zone);
  uint32_t text = block + view.word(block + view.pageTableOffset(zone) + uint32_t(page) * 2);
  uint32_t font = uint32_t(content::ContentLayout.fontParagraph) * 16;
  int x = 0, y = 0;
  for (;; ++text) {
    uint8_t g = view.byte(text);
    // 0Dh is the loop's only exit, so the page's text must end with it.
    if (g == 0x0D) break;
    if (g == 0x0A) {
      y += 8;
      x = 0;
      continue;
    }
    // 'A' (65) is in band 1 at column (65 - 53) * 6 = 72, so its cell starts 8 rows down the font.
    int band = g / 53, column = (g - 53 * band) * 6;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 6; ++c)
        buffer[std::size_t((y + r) * 320 + x + c)] = view.byte(font + uint32_t((band * 8 + r) * 320 + column + c));
    x += 6;
  }
  std::vector<uint8_t> window;
  // Rows 0-135 are 17 lines of 8; with rowsPerLine 3, rows 0-2 of each keep their pixels and the
  // rest are 7Fh. Row 136 belongs to the 18th line and appears only at 9.
  for (int row = 0; row < 137; ++row)
    for (int column = 0; column < 264; ++column)
      window.push_back((row < 136 ? row % 8 < rowsPerLine : rowsPerLine == 9) ? buffer[std::size_t(row * 320 + column)]
                                                                            : 0x7F);
  return window;
}

std::vector<uint8_t> WindowOf(const std::vector<uint8_t>& screen) {
  std::vector<uint8_t> window;
  for (int row = 0; row < 137; ++row)
    for (int column = 0; column < 264; ++column) window.push_back(screen[std::size_t((row + 2) * 320 + 12 + column)]);
  return window;
}

int DifferencesOutsidePointer(const std::vector<uint8_t>& screen, const std::vector<uint8_t>& window, int x, int y) {
  int differences = 0;
  for (int row = 0; row < 137; ++row)
    for (int column = 0; column < 264; ++column) {
      int screenX = 12 + column, screenY = 2 + row;
      if (screenX >= x && screenX < x + 10 && screenY >= y && screenY < y + 10) continue;
      differences += screen[std::size_t(screenY * 320 + screenX)] != window[std::size_t(row * 264 + column)];
    }
  return differences;
}

}  // namespace reader_test
