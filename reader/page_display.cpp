/*
 * Composes each frame of the magazine in memory and shows it in one copy. Text is rendered into
 * PageBuffer when RevealCounter is 0; each frame then lays the background picture, the rows
 * revealed so far and the pointer into BackBuffer, waits for the retrace and copies the result to
 * the screen. The two buffers must be allocated, the content located and the video mode set before
 * the first frame.
 */
#include "page_display.h"

#include "pc/pc.h"

namespace reader {

namespace {

using namespace content::format;

constexpr uint16_t ScreenBytes = PictureBytes;
// The page window shows the page buffer's top-left corner.
constexpr uint16_t WindowRowDwords = WindowWidth / 4;
constexpr uint16_t WindowDestination = WindowTop * ScreenWidth + WindowLeft;
static_assert(WindowWidth % 4 == 0);

constexpr uint16_t PointerStartX = 165;
constexpr uint16_t PointerStartY = 120;
constexpr uint16_t PointerMaxX = 310;
constexpr uint16_t PointerMaxY = 140;

constexpr uint16_t VgaDacWriteIndex = 0x3C8;
constexpr uint16_t VgaDacData = 0x3C9;
constexpr uint16_t VgaInputStatus = 0x3DA;
constexpr uint8_t VerticalRetrace = 0x08;

// Whole cells, background included: a glyph overwrites what it lands on. A
// row of a cell is one dword and one word.
static_assert(GlyphWidth == 4 + 2);
void CopyGlyph(const Reader& reader, uint8_t glyph, uint16_t destination) {
  uint16_t source = uint16_t(GlyphOffset(glyph));
  for (uint16_t row = 0; row < GlyphHeight; ++row) {
    pc::Copy32(reader.PageBuffer, destination, reader.content.font, source, 1);
    pc::WriteWord(reader.PageBuffer, uint16_t(destination + 4),
                  pc::ReadWord(reader.content.font, uint16_t(source + 4)));
    source = uint16_t(source + FontSheetWidth);
    destination = uint16_t(destination + ScreenWidth);
  }
}

void DrawPointer(const Reader& reader, PointerState pointer) {
  uint16_t destination = uint16_t(pointer.y * ScreenWidth + pointer.x);
  uint16_t source = PointerOffset;
  for (uint16_t row = 0; row < PointerSize; ++row) {
    for (uint16_t column = 0; column < PointerSize; ++column) {
      uint8_t pixel = pc::ReadByte(reader.content.font, uint16_t(source + column));
      if (pixel != TransparentColour) pc::WriteByte(reader.BackBuffer, uint16_t(destination + column), pixel);
    }
    source = uint16_t(source + PointerSize);
    destination = uint16_t(destination + ScreenWidth);
  }
}

}  // namespace

void ClearPageBuffer(Reader& reader) { pc::Fill(reader.PageBuffer, 0, PanelColour, ScreenBytes); }

void RenderPage(Reader& reader) {
  ReaderState& state = reader.state;
  ClearPageBuffer(reader);
  state.CursorX = 0;
  state.CursorY = 0;
  uint16_t block = pc::ReadWord(reader.content.zoneTable, uint16_t(ZoneTableBlockWords + state.Zone * 2));
  state.PageTableOffset =
      pc::ReadWord(reader.content.zoneTable, uint16_t(ZoneTablePageTableWords + state.Zone * 2));
  // The zone's block holds one word per page, the offset of its text: page 3 is at PageTableOffset
  // + 6.
  uint16_t text = pc::ReadWord(block, uint16_t(state.PageTableOffset + state.Page * 2));
  // Only PageEndByte leaves this loop, so each page's text must end with one.
  for (;;) {
    uint8_t byte = pc::ReadByte(block, text);
    text = uint16_t(text + 1);
    if (byte == NewLineByte) {
      state.CursorY = uint16_t(state.CursorY + GlyphHeight);
      state.CursorX = 0;
    } else if (byte == PageEndByte) {
      return;
    } else {
      // The cursor counts pixels, not characters: the third glyph of the second line has CursorX
      // 12 and lands at GlyphHeight * ScreenWidth + 12.
      CopyGlyph(reader, byte, uint16_t(state.CursorY * ScreenWidth + state.CursorX));
      state.CursorX = uint16_t(state.CursorX + GlyphWidth);
    }
  }
}

// Pass k copies pixel row k of every text line, so all lines grow downwards
// together over eight frames.
void RevealPage(Reader& reader) {
  ReaderState& state = reader.state;
  if (state.RevealCounter == 0) RenderPage(reader);
  // The passes start again from 0 on each frame because ComposeFrame has just covered the earlier
  // rows with the background picture. With RevealCounter 2, rows 0 to 2 of each line are copied.
  for (uint16_t k = 0; k <= state.RevealCounter; ++k) {
    for (uint16_t line = 0; line < VisibleLines; ++line) {
      uint16_t row = uint16_t(line * GlyphHeight + k);
      uint16_t source = uint16_t(row * ScreenWidth);
      pc::Copy32(reader.BackBuffer, uint16_t(WindowDestination + source), reader.PageBuffer, source,
                 WindowRowDwords);
    }
  }
  // The counter stops at RevealComplete, so a finished page is copied in full each frame without
  // being rendered again.
  if (state.RevealCounter < RevealComplete) state.RevealCounter = uint16_t(state.RevealCounter + 1);
}

void LoadPalette(const Reader& reader) {
  // The DAC moves to the next colour by itself after three data bytes, so the index is set once.
  pc::Out8(VgaDacWriteIndex, 0);
  for (uint16_t i = 0; i < PaletteBytes; ++i)
    pc::Out8(VgaDacData, pc::ReadByte(reader.content.picture, uint16_t(PaletteOffset + i)));
}

void SetupMouse() {
  pc::mouse::Reset();
  pc::mouse::SetPosition(PointerStartX, PointerStartY);
  pc::mouse::SetHorizontalRange(0, PointerMaxX);
  pc::mouse::SetVerticalRange(0, PointerMaxY);
}

void WaitRetrace() {
  // Both waits are needed: without the second, a fast frame could find the same retrace still
  // active and pass twice in one refresh.
  while (!(pc::In8(VgaInputStatus) & VerticalRetrace)) {
  }
  while (pc::In8(VgaInputStatus) & VerticalRetrace) {
  }
}

PointerState ComposeFrame(Reader& reader) {
  pc::Copy32(reader.BackBuffer, 0, reader.content.picture, 0, ScreenBytes / 4);
  RevealPage(reader);
  pc::mouse::State mouse = pc::mouse::Read();
  // The position drawn is also the one returned, so a click is tested where the user sees the
  // pointer.
  PointerState pointer{mouse.buttons, mouse.x, mouse.y};
  DrawPointer(reader, pointer);
  WaitRetrace();
  pc::Copy32(ScreenSegment, 0, reader.BackBuffer, 0, ScreenBytes / 4);
  return pointer;
}

}  // namespace reader
