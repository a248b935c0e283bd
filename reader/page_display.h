#pragma once

#include "format/image_format.h"
#include "reader.h"

namespace reader {

constexpr uint16_t ScreenSegment = 0xA000;
// RevealCounter once every row of the page is shown.
constexpr uint16_t RevealComplete = content::format::RevealSteps - 1;

void ClearPageBuffer(Reader& reader);
void RenderPage(Reader& reader);
void RevealPage(Reader& reader);
void LoadPalette(const Reader& reader);
void SetupMouse();
PointerState ComposeFrame(Reader& reader);
void WaitRetrace();

}  // namespace reader
