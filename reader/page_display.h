#pragma once

#include "reader.h"

namespace reader {

constexpr uint16_t ScreenSegment = 0xA000;
constexpr uint16_t ScreenWidth = 320;
constexpr uint16_t ScreenBytes = 64000;
constexpr uint8_t PanelColour = 0x7F;
constexpr uint16_t PaletteOffset = 0xFA00;
constexpr uint16_t PointerOffset = 0x3379;
constexpr uint16_t PointerSize = 10;

void ClearPageBuffer(Reader& reader);
void RenderPage(Reader& reader);
void RevealPage(Reader& reader);
void LoadPalette(const Reader& reader);
void SetupMouse();
PointerState ComposeFrame(Reader& reader);
void WaitRetrace();

}  // namespace reader
