/*
 * Draws page text into a full-screen buffer with glyphs copied from the image's font sheet, then
 * lays the visible part of that buffer over the picture. The two steps share only the buffer,
 * which must be 320x200 for the second one to index it.
 */
#include "page_render.h"

namespace content {

using namespace content::format;

std::vector<uint8_t> RenderPageBuffer(const ImageView& image, const std::vector<uint8_t>& text) {
  std::vector<uint8_t> buffer(PictureBytes, PanelColour);
  const std::span<const uint8_t> sheet = image.fontSheet();
  uint32_t cursorX = 0;
  uint32_t cursorY = 0;
  for (uint8_t byte : text) {
    if (byte == NewLineByte) {
      cursorY += GlyphHeight;
      cursorX = 0;
      continue;
    }
    if (byte == PageEndByte) break;
    // Like the reader, address by byte offset (a glyph past the right edge
    // wraps into the next rows), but drop what would fall outside the buffer.
    const uint32_t target = cursorY * ScreenWidth + cursorX;
    // Code 65 is in band 1: 6 * 65 + 2242 = 2632, which is row 8, column 72 of the sheet.
    const uint32_t cell = GlyphOffset(byte);
    for (int row = 0; row < GlyphHeight; ++row) {
      for (int x = 0; x < GlyphWidth; ++x) {
        const uint32_t at = target + row * ScreenWidth + x;
        if (at < buffer.size()) buffer[at] = sheet[cell + row * FontSheetWidth + x];
      }
    }
    cursorX += GlyphWidth;
  }
  return buffer;
}

std::vector<uint8_t> ComposePageScreen(const ImageView& image, const std::vector<uint8_t>& pageBuffer) {
  const std::span<const uint8_t> picture = image.picture();
  std::vector<uint8_t> screen(picture.begin(), picture.end());
  for (int step = 0; step < RevealSteps; ++step) {
    for (int line = 0; line < VisibleLines; ++line) {
      const int sourceRow = GlyphHeight * line + step;
      const int targetRow = WindowTop + sourceRow;
      for (int x = 0; x < WindowWidth; ++x) {
        screen[targetRow * ScreenWidth + WindowLeft + x] = pageBuffer[sourceRow * ScreenWidth + x];
      }
    }
  }
  return screen;
}

}  // namespace content
