/*
 * Turns a click into a change of zone or page. Each handler compares the pointer with its own
 * rectangle and, when the view changes, edits the shared ReaderState and sets RevealCounter to 0,
 * which makes the next frame render the new page. Zone 0 is the main menu, and page 0 of another
 * zone is that zone's menu.
 */
#include "navigation.h"

#include "format/image_format.h"
#include "pc/pc.h"

namespace reader {

namespace {

struct Region {
  uint16_t left, right, top, bottom;
  bool contains(uint16_t x, uint16_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The rectangles don't overlap, so a click acts in at most one handler although the viewing loop
// calls all four.
constexpr Region NextPageButton{293, 314, 9, 27};
constexpr Region PreviousPageButton{293, 314, 32, 50};
constexpr Region BackButton{293, 314, 55, 73};
constexpr Region TextArea{0, 278, 2, 139};

using namespace content::format;

uint16_t LineAt(uint16_t y) { return uint16_t((y - WindowTop) / GlyphHeight); }

uint16_t LinkTable(const Reader& reader) {
  return pc::ReadWord(reader.content.zoneTable, uint16_t(ZoneTableLinkTableWords + reader.state.Zone * 2));
}

uint16_t ZoneBlock(const Reader& reader) {
  return pc::ReadWord(reader.content.zoneTable, uint16_t(ZoneTableBlockWords + reader.state.Zone * 2));
}

}  // namespace

void OnNextPage(Reader& reader, uint16_t x, uint16_t y) {
  ReaderState& state = reader.state;
  if (!NextPageButton.contains(x, y) || state.Page == state.LastPage) return;
  state.Page = uint16_t(state.Page + 1);
  state.RevealCounter = 0;
}

void OnPreviousPage(Reader& reader, uint16_t x, uint16_t y) {
  ReaderState& state = reader.state;
  if (!PreviousPageButton.contains(x, y) || state.Page == state.FirstPage) return;
  state.Page = uint16_t(state.Page - 1);
  state.RevealCounter = 0;
}

uint16_t OnBack(Reader& reader, uint16_t x, uint16_t y) {
  ReaderState& state = reader.state;
  if (!BackButton.contains(x, y)) return 0;
  if (state.Page != 0) {
    state.Page = 0;
  } else if (state.Zone != 0) {
    state.Zone = 0;
  } else {
    return 1;
  }
  // With both limits equal to Page, the next and previous buttons do nothing in a menu.
  state.FirstPage = 0;
  state.LastPage = 0;
  state.RevealCounter = 0;
  return 0;
}

void OnOpen(Reader& reader, uint16_t x, uint16_t y) {
  ReaderState& state = reader.state;
  if (!TextArea.contains(x, y)) return;
  uint16_t line = LineAt(y);
  uint16_t block = ZoneBlock(reader);
  uint16_t links = LinkTable(reader);
  if (state.Zone == 0) {
    uint16_t zone = pc::ReadWord(block, uint16_t(links + line * 2));
    if (zone == 0) return;
    state.Zone = zone;
    state.RevealCounter = 0;
  } else if (state.Page == 0) {
    uint16_t first = pc::ReadWord(block, uint16_t(links + line * 4));
    if (first == 0) return;
    state.FirstPage = first;
    state.Page = first;
    state.LastPage = pc::ReadWord(block, uint16_t(links + line * 4 + 2));
    state.RevealCounter = 0;
  }
}

}  // namespace reader
