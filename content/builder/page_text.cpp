/*
 * Reads page files into lines of code page bytes, checks them against the page buffer and the
 * visible window, and encodes them for the image. Each line keeps its source text beside its
 * bytes, so that warnings can quote what would be hidden. One character always becomes one byte,
 * which lets the byte count serve as the column count. Limits are checked separately from reading,
 * and EncodePage does not check them itself.
 */
#include "page_text.h"

#include <cstdio>

#include "code_page.h"
#include "image_format.h"
#include "source_text.h"

namespace content {
namespace {

constexpr char32_t PageBreak[] = U"@page";

std::string HexByte(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

// Converts one line; reports every character that cannot be drawn.
TextLine ConvertLine(const SourceLine& source, const std::string& file, const GlyphSet& glyphs,
                     DiagnosticLog& log) {
  TextLine line{{file, source.number, 1}, source.text, {}};
  for (size_t i = 0; i < source.text.size(); ++i) {
    const char32_t character = source.text[i];
    const SourceLocation where{file, source.number, int(i) + 1};
    const std::optional<uint8_t> byte = CodePageByte(character);
    if (!byte) {
      // Such a character is stored as a space below, so the columns after it stay in place and the
      // rest of the line can still be checked. The space itself needs no glyph, since the font
      // source refuses one for it.
      log.error(where, "character " + DescribeCharacter(character) + " is not in the code page");
    } else if (*byte != format::SpaceByte && !glyphs.test(*byte)) {
      log.error(where, "character " + DescribeCharacter(character) + " (code " + HexByte(*byte) +
                           ") has no glyph in the font");
    }
    line.bytes.push_back(byte.value_or(format::SpaceByte));
  }
  return line;
}

// Also true when the text ends before from, so a line shorter than the window counts as hiding
// nothing.
bool IsBlank(const std::u32string& text, size_t from) {
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] != U' ') return false;
  }
  return true;
}

// Hidden text for a warning, shortened to a readable length.
std::string Quote(std::u32string text) {
  constexpr size_t Longest = 40;
  // Cut while still UTF-32, so a character's UTF-8 bytes are never split: 50 characters become the
  // first 40 and "...".
  if (text.size() > Longest) text = text.substr(0, Longest) + U"...";
  return "\"" + ToUtf8(text) + "\"";
}

}  // namespace

std::optional<std::vector<TextPage>> ReadPageFile(const std::filesystem::path& path,
                                                  const std::string& displayName,
                                                  PageFileKind kind, const GlyphSet& glyphs,
                                                  DiagnosticLog& log) {
  const auto source = ReadSourceLines(path, displayName, log);
  if (!source) return std::nullopt;
  // The log is shared with earlier steps, so this tells their errors from the ones found here. If
  // it already held one, the pages are returned even when this file adds more, and the logged
  // errors still prevent an image.
  const bool hadErrors = log.hasErrors();
  // Starting with one page means that an empty file gives one empty page and a file with two
  // breaks gives three.
  std::vector<TextPage> pages(1, TextPage{{displayName, 1, 1}, {}});
  for (const SourceLine& line : *source) {
    // The whole line must match; with other text after it, "@page" is an ordinary line.
    if (line.text == PageBreak) {
      if (kind == PageFileKind::MenuPage) {
        log.error({displayName, line.number, 1}, "a menu page file holds one page; \"@page\" is not allowed");
        continue;
      }
      pages.push_back(TextPage{{displayName, line.number + 1, 1}, {}});
      continue;
    }
    pages.back().lines.push_back(ConvertLine(line, displayName, glyphs, log));
  }
  if (log.hasErrors() && !hadErrors) return std::nullopt;
  return pages;
}

void CheckPageLimits(const TextPage& page, DiagnosticLog& log) {
  const int lineCount = int(page.lines.size());
  // Lines beyond the buffer are an error, while lines that fit the buffer but not the window only
  // bring a warning, and only if they hold more than spaces. In both cases the index used is that
  // of the first line past the limit, which exists because the count is greater.
  if (lineCount > format::BufferLines) {
    log.error(page.lines[format::BufferLines].where,
              "the page has " + std::to_string(lineCount) + " lines; at most " +
                  std::to_string(format::BufferLines) + " fit the page buffer");
  } else if (lineCount > format::VisibleLines) {
    std::u32string hidden;
    for (int i = format::VisibleLines; i < lineCount; ++i) {
      if (IsBlank(page.lines[i].text, 0)) continue;
      if (!hidden.empty()) hidden += U" / ";
      hidden += page.lines[i].text;
    }
    if (!hidden.empty()) {
      log.warning(page.lines[format::VisibleLines].where,
                  "the page has " + std::to_string(lineCount) + " lines; the window shows " +
                      std::to_string(format::VisibleLines) + ", hidden: " + Quote(hidden));
    }
  }
  // Columns follow the same two limits. A line too wide for the buffer gets the error alone, and
  // the column reported is the first one that does not fit.
  for (const TextLine& line : page.lines) {
    const int columns = int(line.bytes.size());
    SourceLocation where = line.where;
    if (columns > format::BufferColumns) {
      where.column = format::BufferColumns + 1;
      log.error(where, "the line has " + std::to_string(columns) + " columns; at most " +
                           std::to_string(format::BufferColumns) + " fit the page buffer");
    } else if (!IsBlank(line.text, format::VisibleColumns)) {
      where.column = format::VisibleColumns + 1;
      // The substr cannot start past the end, because a line that is not blank from VisibleColumns
      // on must be longer than that.
      log.warning(where, "the line has " + std::to_string(columns) + " columns; the window shows " +
                             std::to_string(format::VisibleColumns) + ", hidden: " +
                             Quote(line.text.substr(format::VisibleColumns)));
    }
  }
}

// Finds the number that starts a menu entry and returns the 1-based column of its first digit: "
// 3. News" gives 3 and "12)" gives 1. A line that ends right after its digits is no entry.
std::optional<int> MenuEntryColumn(const std::u32string& line) {
  size_t at = 0;
  while (at < line.size() && line[at] == U' ') ++at;
  const size_t numberStart = at;
  while (at < line.size() && line[at] >= U'0' && line[at] <= U'9') ++at;
  if (at == numberStart || at == line.size()) return std::nullopt;
  if (line[at] != U'.' && line[at] != U')') return std::nullopt;
  // "1.5 MB" is a number, not an entry.
  if (at + 1 < line.size() && line[at + 1] != U' ') return std::nullopt;
  return int(numberStart) + 1;
}

// The new line byte goes between lines and not after the last, so three lines take two of them.
// The end byte is always written, and an empty page consists of it alone.
std::vector<uint8_t> EncodePage(const TextPage& page) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < page.lines.size(); ++i) {
    if (i > 0) bytes.push_back(format::NewLineByte);
    bytes.insert(bytes.end(), page.lines[i].bytes.begin(), page.lines[i].bytes.end());
  }
  bytes.push_back(format::PageEndByte);
  return bytes;
}

}  // namespace content
