/*
 * Drives the reader's four click handlers without a screen or mouse and checks the zone, page,
 * page range and reveal counter they leave behind. The fixture writes a tiny content image into an
 * emulated machine's memory and points the reader at it. Each check then sets a starting state
 * with show(), sends one point through click() and compares the result. One reader serves a whole
 * test, so show() must come before every independent case; the last test deliberately chains two
 * clicks instead.
 */
#include "navigation.h"

#include <gtest/gtest.h>

#include "emu/machine.h"
#include "pc/pc.h"

namespace {

// A content image small enough to read at a glance: zone 0 opens zone 1 from
// lines 0 and 17 and zone 2 from line 3; zone 1 lists articles 1-1 on line 0,
// 2-6 on line 1, and 7-9 on line 17; everything else is inert.
class Navigation : public ::testing::Test {
 protected:
  // The first three are segments and Links is an offset within a zone's segment. The segments lie
  // 0x1000 paragraphs, or 64 KB, apart, so no offset written in one can reach the next.
  static constexpr uint16_t ZoneTable = 0x2000;
  static constexpr uint16_t Zone0 = 0x3000;
  static constexpr uint16_t Zone1 = 0x4000;
  static constexpr uint16_t Links = 0x100;

  void SetUp() override {
    // The table is two arrays of words: segments from offset 0, link offsets from 24. Zone 2
    // therefore has its segment at 4 and its links at 28. Zones 1 to 5 share one segment, so zone
    // 2 is a valid target too.
    for (uint16_t zone = 0; zone < 6; ++zone) {
      pc::WriteWord(ZoneTable, uint16_t(zone * 2), zone == 0 ? Zone0 : Zone1);
      pc::WriteWord(ZoneTable, uint16_t(24 + zone * 2), Links);
    }
    // A menu link is one word, the zone to open; a contents link is two words, first and last
    // page, hence the stride of 4 in setPair().
    pc::WriteWord(Zone0, Links + 0 * 2, 1);
    pc::WriteWord(Zone0, Links + 3 * 2, 2);
    pc::WriteWord(Zone0, Links + 17 * 2, 1);
    setPair(0, 1, 1);
    setPair(1, 2, 6);
    setPair(17, 7, 9);
    reader_.content.zoneTable = ZoneTable;
  }
  void setPair(uint16_t line, uint16_t first, uint16_t last) {
    pc::WriteWord(Zone1, uint16_t(Links + line * 4), first);
    pc::WriteWord(Zone1, uint16_t(Links + line * 4 + 2), last);
  }
  // The four handlers as the viewing loop runs them on an accepted click.
  uint16_t click(uint16_t x, uint16_t y) {
    // Every handler sees every click, so their regions must not overlap. Back at 293, 55 turns
    // contents into the menu before OnOpen runs on the same point; only x beyond 278 keeps that
    // from opening a menu line at once.
    reader::OnNextPage(reader_, x, y);
    reader::OnPreviousPage(reader_, x, y);
    uint16_t exit = reader::OnBack(reader_, x, y);
    reader::OnOpen(reader_, x, y);
    return exit;
  }
  void show(uint16_t zone, uint16_t page, uint16_t first, uint16_t last) {
    reader_.state = {};
    reader_.state.Zone = zone;
    reader_.state.Page = page;
    reader_.state.FirstPage = first;
    reader_.state.LastPage = last;
    // Any value but 0 would do: a restarted reveal sets 0, so an untouched 8 proves that nothing
    // changed.
    reader_.state.RevealCounter = 8;
  }

  emu::Machine machine_;
  // Declared after the machine it binds, so it is built after it and released before it; SetUp's
  // memory writes need the binding in place.
  emu::BindScope bind_{machine_};
  reader::Reader reader_{};
};

struct Transition {
  const char* what;
  uint16_t zone, page, first, last;  // before
  uint16_t x, y;
  uint16_t expectZone, expectPage, expectFirst, expectLast;
  uint16_t exit;
  bool changed;  // the reveal restarts
};

TEST_F(Navigation, Transitions) {
  // Text lines are 8 pixels high from y 2: y 26 gives (26 - 2) / 8 = 3, and 138 and 139 both give
  // 17.
  const Transition cases[] = {
      {"menu line opens zone", 0, 0, 0, 0, 100, 2, 1, 0, 0, 0, 0, true},
      {"menu line 3 opens zone 2", 0, 0, 0, 0, 100, 26, 2, 0, 0, 0, 0, true},
      {"menu line 17 at y 139", 0, 0, 0, 0, 0, 139, 1, 0, 0, 0, 0, true},
      {"inert menu line", 0, 0, 0, 0, 100, 10, 0, 0, 0, 0, 0, false},
      {"menu next does nothing", 0, 0, 0, 0, 300, 20, 0, 0, 0, 0, 0, false},
      {"menu previous does nothing", 0, 0, 0, 0, 300, 40, 0, 0, 0, 0, 0, false},
      {"menu back ends", 0, 0, 0, 0, 300, 60, 0, 0, 0, 0, 1, false},
      {"contents line opens article", 1, 0, 0, 0, 278, 10, 1, 2, 2, 6, 0, true},
      {"contents line 17 at y 138", 1, 0, 0, 0, 0, 138, 1, 7, 7, 9, 0, true},
      {"inert contents line", 1, 0, 0, 0, 100, 20, 1, 0, 0, 0, 0, false},
      {"contents next does nothing", 1, 0, 0, 0, 293, 9, 1, 0, 0, 0, 0, false},
      {"contents back goes to menu", 1, 0, 0, 0, 293, 55, 0, 0, 0, 0, 0, true},
      {"article next", 1, 3, 2, 6, 314, 27, 1, 4, 2, 6, 0, true},
      {"article next at last page", 1, 6, 2, 6, 300, 20, 1, 6, 2, 6, 0, false},
      {"article previous", 1, 3, 2, 6, 293, 32, 1, 2, 2, 6, 0, true},
      {"article previous at first page", 1, 2, 2, 6, 314, 50, 1, 2, 2, 6, 0, false},
      {"one-page article ignores next", 1, 1, 1, 1, 300, 20, 1, 1, 1, 1, 0, false},
      {"one-page article ignores previous", 1, 1, 1, 1, 300, 40, 1, 1, 1, 1, 0, false},
      {"article back goes to contents", 1, 4, 2, 6, 314, 73, 1, 0, 0, 0, 0, true},
      {"article text line does nothing", 1, 4, 2, 6, 100, 10, 1, 4, 2, 6, 0, false},
  };
  for (const Transition& t : cases) {
    show(t.zone, t.page, t.first, t.last);
    uint16_t exit = click(t.x, t.y);
    const reader::ReaderState& s = reader_.state;
    EXPECT_EQ(exit, t.exit) << t.what;
    EXPECT_EQ(s.Zone, t.expectZone) << t.what;
    EXPECT_EQ(s.Page, t.expectPage) << t.what;
    EXPECT_EQ(s.FirstPage, t.expectFirst) << t.what;
    EXPECT_EQ(s.LastPage, t.expectLast) << t.what;
    EXPECT_EQ(s.RevealCounter, t.changed ? 0 : 8) << t.what;
  }
}

// Points on either side of every region border; none of the gaps acts.
TEST_F(Navigation, HitRegionBorders) {
  struct Point {
    uint16_t x, y;
    bool acts;
  };
  const Point next[] = {{293, 9, true}, {292, 9, false}, {314, 27, true}, {293, 8, false}, {293, 28, false}};
  for (Point p : next) {
    // Page 3 of 2 to 6 has a neighbour on both sides, so a hit always moves the page and a miss
    // leaves 3.
    show(1, 3, 2, 6);
    click(p.x, p.y);
    EXPECT_EQ(reader_.state.Page, p.acts ? 4 : 3) << p.x << "," << p.y;
  }
  const Point previous[] = {{293, 32, true}, {293, 31, false}, {314, 50, true}, {293, 51, false}, {315, 40, false}};
  for (Point p : previous) {
    show(1, 3, 2, 6);
    click(p.x, p.y);
    EXPECT_EQ(reader_.state.Page, p.acts ? 2 : 3) << p.x << "," << p.y;
  }
  const Point back[] = {{293, 55, true}, {293, 54, false}, {314, 73, true}, {293, 74, false}, {292, 60, false}};
  for (Point p : back) {
    show(1, 3, 2, 6);
    click(p.x, p.y);
    EXPECT_EQ(reader_.state.Page, p.acts ? 0 : 3) << p.x << "," << p.y;
  }
  const Point text[] = {{0, 2, true}, {278, 9, true}, {279, 9, false}, {0, 1, false}, {0, 140, false}};
  for (Point p : text) {
    show(0, 0, 0, 0);
    click(p.x, p.y);
    EXPECT_EQ(reader_.state.Zone, p.acts ? 1 : 0) << p.x << "," << p.y;
  }
}

TEST_F(Navigation, BackFromArticleThenAnotherLineOpensItsFirstPage) {
  show(1, 5, 2, 6);
  click(300, 60);
  // Going back restarted the reveal; this returns the counter to the value show() gives before the
  // next click.
  reader_.state.RevealCounter = 8;
  click(50, 2);
  EXPECT_EQ(reader_.state.Page, 1);
  EXPECT_EQ(reader_.state.FirstPage, 1);
  EXPECT_EQ(reader_.state.LastPage, 1);
}

}  // namespace
