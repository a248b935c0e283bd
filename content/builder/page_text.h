// Page files: pages of text lines, converted to the code page.
#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace content {

// The bytes the font has a glyph for.
using GlyphSet = std::bitset<256>;

struct TextLine {
  SourceLocation where;  // of the line's first column
  std::u32string text;
  std::vector<uint8_t> bytes;
};

struct TextPage {
  SourceLocation where;  // where the page starts
  std::vector<TextLine> lines;
};

enum class PageFileKind { MenuPage, Article };

// Reads a page file. An article holds pages separated by lines that are
// exactly "@page"; a menu page file holds one page. Every character must be
// in the code page and have a glyph (the space needs none).
std::optional<std::vector<TextPage>> ReadPageFile(const std::filesystem::path& path,
                                                  const std::string& displayName,
                                                  PageFileKind kind, const GlyphSet& glyphs,
                                                  DiagnosticLog& log);

// Errors for a page that would overrun the page buffer, warnings for text
// that the page window does not show.
void CheckPageLimits(const TextPage& page, DiagnosticLog& log);

// The 1-based column of the number of a line that reads like a menu entry
// ("3. Trackers", " 12) News"), or nothing.
std::optional<int> MenuEntryColumn(const std::u32string& line);

// The page as the reader takes it: lines joined with 0Ah, ended by 0Dh.
std::vector<uint8_t> EncodePage(const TextPage& page);

}  // namespace content
