/*
 * Converts the 320x200 palette screen to 32-bit pixels and places it in a window. PictureRect
 * picks the rectangle, DrawScaled fills it, and ScreenPixelAt maps a window point back through it,
 * so drawing and mouse must use the same one.
 */
#include "screen.h"

#include <algorithm>
#include <vector>

namespace host {

std::array<uint32_t, 256> PaletteArgb(const emu::Vga& vga) {
  std::array<uint32_t, 256> colours{};
  const auto& dac = vga.palette();
  for (int i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | uint32_t(WidenDacLevel(dac[i * 3])) << 16 |
                 uint32_t(WidenDacLevel(dac[i * 3 + 1])) << 8 | WidenDacLevel(dac[i * 3 + 2]);
  return colours;
}

void ScreenArgb(emu::Machine& machine, uint32_t* pixels) {
  auto colours = PaletteArgb(machine.vga());
  const uint8_t* screen = machine.memory().view(emu::Machine::ScreenAddress, emu::Machine::ScreenBytes);
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) pixels[i] = colours[screen[i]];
}

}  // namespace host

namespace host {

Rect PictureRect(int windowWidth, int windowHeight, bool squarePixels, int fixedScale) {
  // The picture's shape in 1/5 units: 320x200 square, or 320x240 (4:3).
  int shapeWidth = ScreenWidth * 5, shapeHeight = (squarePixels ? ScreenHeight : 240) * 5;
  // Fits the width first and falls back to the height. A 1000x600 window with tall pixels gives
  // 1000x750, too high, so the picture becomes 800x600 at x 100.
  int width = windowWidth, height = windowWidth * shapeHeight / shapeWidth;
  if (height > windowHeight) {
    height = windowHeight;
    width = windowHeight * shapeWidth / shapeHeight;
  }
  // The scale is an upper limit: a window too small for it still gets the fitted size. Scale 2 in
  // that 1000x600 window gives 640x480 at (180, 60).
  if (fixedScale) {
    width = std::min(width, ScreenWidth * fixedScale);
    height = std::min(height, (squarePixels ? ScreenHeight : 240) * fixedScale);
  }
  // Keeps the divisors in ScreenPixelAt and DrawScaled above zero for a tiny window.
  width = std::max(width, 1);
  height = std::max(height, 1);
  return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

ScreenPoint ScreenPixelAt(Rect picture, int windowX, int windowY) {
  // Rounds towards minus infinity, so the pixel left of the picture is -1.
  auto scaled = [](int offset, int size, int pixels) {
    int product = offset * pixels;
    // With size 640 and 320 pixels, offset -1 gives product -320 and -(959 / 640) = -1; plain
    // division would give 0, a point inside.
    return product >= 0 ? product / size : -((-product + size - 1) / size);
  };
  return {scaled(windowX - picture.x, picture.width, ScreenWidth),
          scaled(windowY - picture.y, picture.height, ScreenHeight)};
}

void DrawScaled(const uint8_t* screen, const std::array<uint32_t, 256>& colours, uint32_t* target,
                int pitchPixels, int targetWidth, int targetHeight, Rect dest) {
  std::vector<int> sourceX(size_t(dest.width));
  for (int x = 0; x < dest.width; ++x) sourceX[size_t(x)] = x * ScreenWidth / dest.width;
  int previousRow = -1;
  for (int y = 0; y < targetHeight; ++y) {
    uint32_t* row = target + size_t(y) * size_t(pitchPixels);
    if (y < dest.y || y >= dest.y + dest.height) {
      std::fill(row, row + targetWidth, 0u);
      continue;
    }
    int sourceRow = (y - dest.y) * ScreenHeight / dest.height;
    // Source rows never decrease, so a repeat lies directly below its finished copy, margins
    // included.
    if (sourceRow == previousRow) {
      std::copy(row - pitchPixels, row - pitchPixels + targetWidth, row);
      continue;
    }
    previousRow = sourceRow;
    std::fill(row, row + dest.x, 0u);
    const uint8_t* source = screen + sourceRow * ScreenWidth;
    for (int x = 0; x < dest.width; ++x) row[dest.x + x] = colours[source[sourceX[size_t(x)]]];
    std::fill(row + dest.x + dest.width, row + targetWidth, 0u);
  }
}

}  // namespace host
