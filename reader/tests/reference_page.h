// Pages rendered straight from the content image's bytes, for comparing with
// what the reader shows. It reads the layout on its own, not through the reader.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace reader_test {

struct ContentView {
  uint16_t zoneBlock(int zone) const;       // paragraphs from the image start
  uint16_t pageTableOffset(int zone) const;
  uint16_t linkTableOffset(int zone) const;
  uint16_t word(uint32_t at) const;
  uint8_t byte(uint32_t at) const;
  uint32_t blockStart(int zone) const { return uint32_t(zoneBlock(zone)) * 16; }
  // Zone 0: zone numbers by line; zones 1-5: (first, last) by line.
  uint16_t menuLink(int line) const;
  std::pair<uint16_t, uint16_t> articleLink(int zone, int line) const;
  // Every (zone, page) a reader can reach from the links.
  std::set<std::pair<int, int>> reachablePages() const;
};

// The 264x137 page window after `rowsPerLine` reveal passes (9: complete,
// the 18th line's top row included), as screen bytes row by row.
std::vector<uint8_t> ReferenceWindow(int zone, int page, int rowsPerLine = 9);
// The same region cut out of a screen image.
std::vector<uint8_t> WindowOf(const std::vector<uint8_t>& screen);
// Pixels of the screen's window that differ from `window`, not counting the
// 10x10 pointer drawn at (x, y).
int DifferencesOutsidePointer(const std::vector<uint8_t>& screen, const std::vector<uint8_t>& window, int x, int y);

}  // namespace reader_test
