#pragma once

#include <array>
#include <cstdint>

#include "emu/machine.h"

namespace host {

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;

// The DAC's 6-bit levels widened to 8 bits, as a monitor shows them.
constexpr uint8_t WidenDacLevel(uint8_t level) { return uint8_t((level << 2) | (level >> 4)); }

// The palette as 0xFFRRGGBB values.
std::array<uint32_t, 256> PaletteArgb(const emu::Vga& vga);
// The mode 13h screen through the palette: 320x200 pixels, 0xFFRRGGBB.
void ScreenArgb(emu::Machine& machine, uint32_t* pixels);

}  // namespace host

namespace host {

struct Rect {
  int x, y, width, height;
};

// Where the 320x200 picture goes in a window of this size: as large as fits,
// centred, with pixels 1.2 times as tall as wide unless `squarePixels`, and
// at a whole multiple when `fixedScale` is not 0.
Rect PictureRect(int windowWidth, int windowHeight, bool squarePixels, int fixedScale);

// A point of the window in screen pixels. Outside the picture it runs past
// the screen's edges, and the mouse driver clamps it as a real one would.
struct ScreenPoint {
  int x, y;
};
ScreenPoint ScreenPixelAt(Rect picture, int windowX, int windowY);

// Draws the screen through `colours` (in the target's pixel format) into a
// 32-bit target, scaled by nearest neighbour into `dest`; the rest is black.
void DrawScaled(const uint8_t* screen, const std::array<uint32_t, 256>& colours, uint32_t* target,
                int pitchPixels, int targetWidth, int targetHeight, Rect dest);

}  // namespace host
