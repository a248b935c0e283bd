// The font source (font.txt): a colour key, then one block per glyph.
//
//   background . 127        the cell background: the page colour
//   ink # 13                a colour the glyphs are drawn in
//   glyph A                 the character itself, or its code: "glyph B3h"
//   ..##..                  eight rows of six key characters
//
// Lines starting with '#' outside a glyph block are comments.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "page_text.h"

namespace content {

struct FontSheet {
  std::vector<uint8_t> pixels;  // 320 wide, five bands of 53 cells
  GlyphSet drawn;
};

std::optional<FontSheet> ReadFontSource(const std::filesystem::path& path,
                                        const std::string& displayName, DiagnosticLog& log);

}  // namespace content
