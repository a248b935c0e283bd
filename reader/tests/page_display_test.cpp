/*
 * Checks page rendering, the gradual reveal, frame composition, palette loading and mouse setup
 * against content built by hand in emulated memory. SetUp fills a font, a blank picture and a zone
 * table; setPage then writes the text that RenderPage copies, glyph by glyph, into PageBuffer.
 * RevealPage moves rows of it on to BackBuffer, and ComposeFrame brings the result to the screen
 * with the pointer on top. The pc:: calls act on the bound machine, so bind_ has to exist before
 * SetUp runs.
 */
#include "page_display.h"

#include <gtest/gtest.h>

#include <string>

#include "emu/machine.h"
#include "pc/pc.h"
#include "scripted_host.h"

namespace {

// Glyph g's cell holds ink g+1 in its top-left pixel and its bottom-right
// pixel, background 127 elsewhere, so every copied cell can be found again.
class PageDisplay : public ::testing::Test {
 protected:
  static constexpr uint16_t ZoneTable = 0x2000;
  static constexpr uint16_t Block = 0x3000;
  static constexpr uint16_t Font = 0x4000;
  static constexpr uint16_t Picture = 0x5000;
  static constexpr uint16_t PageBuffer = 0x6000;
  static constexpr uint16_t BackBuffer = 0x7000;

  void SetUp() override {
    pc::Fill(Font, 0, 0x7F, 0x3379);
    for (int g = 0; g < 256; ++g) {
      int band = g / 53;
      // A band holds 53 cells of 6 pixels, 318 of the row's 320, and is 8 rows tall. Going to the
      // next band therefore adds 8 * 320 - 318 = 2242: glyph 53 lands at 318 + 2242 = 2560, the
      // start of row 8.
      int offset = 6 * g + 2242 * band;
      pc::WriteByte(Font, uint16_t(offset), uint8_t(g + 1));
      pc::WriteByte(Font, uint16_t(offset + 7 * 320 + 5), uint8_t(g + 1));
    }
    // The pointer: a diagonal of colour 200 on transparent 0.
    for (int i = 0; i < 100; ++i) pc::WriteByte(Font, uint16_t(0x3379 + i), i % 11 == 0 ? 200 : 0);
    pc::Fill(Picture, 0, 0x7F, 64000);
    pc::WriteWord(ZoneTable, 0, Block);
    pc::WriteWord(ZoneTable, 12, 0x1000);  // PageTable offset of zone 0
    reader_.content = {ZoneTable, Picture, Font};
    reader_.PageBuffer = PageBuffer;
    reader_.BackBuffer = BackBuffer;
  }
  // Makes text page 0 of zone 0: the page table's first word points at offset 0, where the bytes
  // go. The text must end with 0Dh, since bytes of a longer earlier page stay behind it, and must
  // stay under 1000h bytes or it overwrites the table.
  void setPage(const std::string& text) {
    pc::WriteWord(Block, 0x1000, 0);
    for (size_t i = 0; i < text.size(); ++i) pc::WriteByte(Block, uint16_t(i), uint8_t(text[i]));
  }
  uint8_t page(int x, int y) const { return pc::ReadByte(PageBuffer, uint16_t(y * 320 + x)); }
  uint8_t back(int x, int y) const { return pc::ReadByte(BackBuffer, uint16_t(y * 320 + x)); }
  int inkCount(uint16_t segment) const {
    int count = 0;
    for (uint16_t i = 0; i < 64000; ++i) count += pc::ReadByte(segment, i) != 0x7F;
    return count;
  }

  emu::Machine machine_;
  emu::BindScope bind_{machine_};
  reader::Reader reader_{};
};

TEST_F(PageDisplay, RenderPagePlacesCellsAtTheCursor) {
  // The length is explicit because the text contains a zero byte, at which a plain C string would
  // end.
  setPage(std::string("AB\n\nC\x00\x1B\t\n\r", 11));
  reader::RenderPage(reader_);
  EXPECT_EQ(page(0, 0), 'A' + 1);
  EXPECT_EQ(page(5, 7), 'A' + 1);
  EXPECT_EQ(page(6, 0), 'B' + 1);
  EXPECT_EQ(page(0, 16), 'C' + 1);
  EXPECT_EQ(page(6, 16), 0x00 + 1);  // no byte but 0Ah and 0Dh is special
  EXPECT_EQ(page(12, 16), 0x1B + 1);
  EXPECT_EQ(page(18, 16), 0x09 + 1);
  EXPECT_EQ(inkCount(PageBuffer), 2 * 6);
  EXPECT_EQ(reader_.state.CursorY, 24);
  EXPECT_EQ(reader_.state.CursorX, 0);
  EXPECT_EQ(reader_.state.PageTableOffset, 0x1000);
}

TEST_F(PageDisplay, GlyphsOfEveryBandComeFromTheirCells) {
  std::string all;
  for (int g = 1; g < 256; ++g)
    if (g != 0x0A && g != 0x0D) all += char(g);
  all += '\r';
  setPage(all);
  reader::RenderPage(reader_);
  int column = 0;
  for (int g = 1; g < 256; ++g) {
    if (g == 0x0A || g == 0x0D) continue;
    // 253 cells on one line run past the buffer's width into the next rows.
    int offset = column * 6;
    // Only the top-left pixel is checked: later cells start at higher offsets and can't reach it,
    // while their rows may cover a bottom-right pixel.
    EXPECT_EQ(pc::ReadByte(PageBuffer, uint16_t(offset)), uint8_t(g + 1)) << g;
    ++column;
  }
}

TEST_F(PageDisplay, EmptyPageLeavesThePanelColour) {
  // The stale colour 11h shows that the buffer is really cleared, not merely left without glyphs.
  pc::Fill(PageBuffer, 0, 0x11, 64000);
  setPage("\r");
  reader::RenderPage(reader_);
  EXPECT_EQ(inkCount(PageBuffer), 0);
}

TEST_F(PageDisplay, RevealGrowsEveryLineOneRowPerFrameAndHidesColumn45) {
  std::string text;
  for (int line = 0; line < 17; ++line) text += std::string(45, 'x') + "\n";
  text += "\r";
  setPage(text);
  for (uint16_t frame = 1; frame <= 10; ++frame) {
    // A blank back buffer before each call leaves only the rows that this call copies, so a row
    // that is no longer redrawn would show up as missing.
    pc::Copy32(BackBuffer, 0, Picture, 0, 16000);
    reader::RevealPage(reader_);
    EXPECT_EQ(reader_.state.RevealCounter, std::min<uint16_t>(frame, 8)) << frame;
    // The marked bottom row (row 7) of line 16's first cell shows from frame 8 on.
    EXPECT_EQ(back(12 + 5, 2 + 16 * 8 + 7), frame >= 8 ? 'x' + 1 : 0x7F) << frame;
    EXPECT_EQ(back(12, 2 + 16 * 8), 'x' + 1) << frame;
  }
  // The 45th glyph lies at x 264-269 of the page buffer and is never copied.
  EXPECT_EQ(page(264, 0), 'x' + 1);
  EXPECT_EQ(back(12 + 264, 2), 0x7F);
  EXPECT_EQ(back(12 + 258, 2), 'x' + 1);
}

TEST_F(PageDisplay, RenderingHappensOnlyWhenTheCounterIsZero) {
  setPage("A\r");
  reader::RevealPage(reader_);
  setPage("B\r");
  // The counter has left zero and stays at 8 after the reveal, so the new text is not picked up
  // however often this runs.
  for (int i = 0; i < 9; ++i) reader::RevealPage(reader_);
  EXPECT_EQ(page(0, 0), 'A' + 1);
  reader_.state.RevealCounter = 0;
  reader::RevealPage(reader_);
  EXPECT_EQ(page(0, 0), 'B' + 1);
}

TEST_F(PageDisplay, ComposeFrameDrawsThePointerOverTheWindowAndPresentsIt) {
  reader_test::ScriptedHost host(machine_);
  setPage(std::string(44, 'x') + "\r");
  // A counter of 8 means fully revealed, so ComposeFrame won't render the page itself and
  // RenderPage has to be called here.
  reader_.state.RevealCounter = 8;
  reader::RenderPage(reader_);
  pc::bios::SetVideoMode(0x13);
  reader::SetupMouse();
  // The second position is beyond the mouse ranges and is clamped to (310, 140), from where the
  // 10x10 pointer just reaches column 319.
  for (auto [hostX, hostY, x, y] : {std::tuple{12, 2, 12, 2}, std::tuple{400, 300, 310, 140}}) {
    host.setMouse(hostX, hostY, 1);
    reader::PointerState pointer = reader::ComposeFrame(reader_);
    EXPECT_EQ(pointer.x, x);
    EXPECT_EQ(pointer.y, y);
    EXPECT_EQ(pointer.buttons, 1);
    auto screen = [](int px, int py) { return pc::ReadByte(0xA000, uint16_t(py * 320 + px)); };
    EXPECT_EQ(screen(x, y), 200);                          // sprite pixel 0
    EXPECT_EQ(screen(x + 9, y + 9), 200);                  // sprite pixel 99
    EXPECT_EQ(screen(x + 1, y), x == 12 ? 0x7F : 0x7F);    // transparent: what lies beneath
  }
  EXPECT_EQ(pc::ReadByte(0xA000, 319 + 149 * 320), 200);
}

TEST_F(PageDisplay, LoadPaletteSendsThe768Bytes) {
  // The palette follows the picture's 64000 (FA00h) pixels. Values stay below 64, the 6 bits a VGA
  // colour component holds.
  for (uint16_t i = 0; i < 768; ++i) pc::WriteByte(Picture, uint16_t(0xFA00 + i), uint8_t(i % 64));
  reader::LoadPalette(reader_);
  for (int i = 0; i < 768; ++i) EXPECT_EQ(machine_.vga().palette()[i], i % 64) << i;
}

TEST_F(PageDisplay, SetupMouseSetsPositionAndRanges) {
  pc::bios::SetVideoMode(0x13);
  reader::SetupMouse();
  auto state = pc::mouse::Read();
  EXPECT_EQ(state.x, 165);
  EXPECT_EQ(state.y, 120);
  EXPECT_EQ(machine_.mouse().maxX(), 310);
  EXPECT_EQ(machine_.mouse().maxY(), 140);
}

}  // namespace
