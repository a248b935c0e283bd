#pragma once

#include <array>
#include <cstdint>

#include "emu/machine.h"

namespace host {

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;

// The DAC's 6-bit levels widened to 8 bits, as a monitor shows them.
constexpr uint8_t widenDacLevel(uint8_t level) { return uint8_t((level << 2) | (level >> 4)); }

// The palette as 0xFFRRGGBB values.
std::array<uint32_t, 256> paletteArgb(const emu::Vga& vga);
// The mode 13h screen through the palette: 320x200 pixels, 0xFFRRGGBB.
void screenArgb(emu::Machine& machine, uint32_t* pixels);

}  // namespace host
