// Byte layout of the content image: the numbers the builder writes and every
// reader of the image addresses. Freestanding, so the system's own code can
// use it too.
#pragma once

#include <cstdint>

namespace content::format {

inline constexpr int ZoneCount = 6;
inline constexpr int MainMenuZone = 0;
inline constexpr int FirstSection = 1;
inline constexpr int LastSection = 5;
inline constexpr uint32_t ParagraphBytes = 16;

// A menu page has one link slot per text line 0-17.
inline constexpr int MenuLinkSlots = 18;
inline constexpr int LastMenuLinkLine = MenuLinkSlots - 1;
inline constexpr uint32_t MaxZoneBlockBytes = 65536;

inline constexpr uint8_t NewLineByte = 0x0A;
inline constexpr uint8_t PageEndByte = 0x0D;
inline constexpr uint8_t SpaceByte = 0x20;

// What the page window shows, and what the unclipped drawing may fill.
inline constexpr int VisibleLines = 17;
inline constexpr int VisibleColumns = 44;
inline constexpr int BufferLines = 25;
inline constexpr int BufferColumns = 53;

inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;
inline constexpr uint32_t PictureBytes = ScreenWidth * ScreenHeight;
inline constexpr uint32_t PaletteOffset = 0xFA00;
inline constexpr int PaletteColours = 256;
inline constexpr uint32_t PaletteBytes = PaletteColours * 3;
inline constexpr uint8_t MaxPaletteValue = 63;
inline constexpr uint32_t PictureBlockBytes = PaletteOffset + PaletteBytes;

// The framed text panel of the picture and the window the page is shown in.
inline constexpr uint8_t PanelColour = 127;
inline constexpr int PanelLeft = 1;
inline constexpr int PanelRight = 288;
inline constexpr int PanelTop = 1;
inline constexpr int PanelBottom = 139;
inline constexpr int WindowLeft = 12;
inline constexpr int WindowTop = 2;
inline constexpr int WindowWidth = 264;
inline constexpr int WindowRows = 137;
// Each reveal step copies one more pixel row of every line, up to row 8.
inline constexpr int RevealSteps = 9;

inline constexpr int GlyphWidth = 6;
inline constexpr int GlyphHeight = 8;
inline constexpr int FontBands = 5;
inline constexpr int GlyphsPerBand = 53;
inline constexpr int FontSheetWidth = ScreenWidth;
inline constexpr uint32_t FontSheetBytes = FontSheetWidth * GlyphHeight * FontBands;
inline constexpr uint32_t PointerOffset = 0x3379;
inline constexpr int PointerSize = 10;
inline constexpr uint32_t PointerBytes = PointerSize * PointerSize;
inline constexpr uint32_t FontBlockBytes = 13280;
inline constexpr uint8_t TransparentColour = 0;

// Band b starts 7 rows and 2 bytes further than 6g alone reaches: 2242 = 7 * 320 + 2.
inline constexpr uint32_t GlyphOffset(uint8_t glyph) {
  return 6u * glyph + 2242u * (glyph / GlyphsPerBand);
}

// The ZoneTable: block paragraphs, PageTable offsets, LinkTable offsets.
inline constexpr uint32_t ZoneTableBytes = 3 * ZoneCount * 2;
inline constexpr uint32_t ZoneTableBlockWords = 0;
inline constexpr uint32_t ZoneTablePageTableWords = ZoneCount * 2;
inline constexpr uint32_t ZoneTableLinkTableWords = 2 * ZoneCount * 2;

static_assert(PointerOffset + PointerBytes + 3 == FontBlockBytes);
static_assert(PictureBytes <= PaletteOffset);
static_assert(FontBlockBytes % ParagraphBytes == 0 && PictureBlockBytes % ParagraphBytes == 0);

}  // namespace content::format
