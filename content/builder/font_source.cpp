/*
 * Parses the font text into one sheet of colour numbers and a set of the glyphs drawn so far.
 * Colour lines fill a key from character to colour, and the glyph blocks after them use that key
 * to turn their rows into pixels. A mistake is logged and marks the parse as failed, but reading
 * goes on so that later mistakes are found too. The sheet is handed out only if nothing failed.
 */
#include "font_source.h"

#include <cstdlib>

#include "code_page.h"
#include "image_format.h"
#include "pixel_rows.h"
#include "source_text.h"

namespace content {
namespace {

using namespace content::format;

bool StartsWith(const std::u32string& text, std::u32string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// "glyph X" names the character X, "glyph B3h" the code B3h.
std::optional<uint8_t> ParseGlyphName(const SourceLine& line, const std::string& file,
                                      DiagnosticLog& log) {
  // "glyph " is six characters long, so the name starts at index 6, which is column 7 in messages.
  constexpr size_t NameAt = 6;
  const std::u32string name = line.text.substr(NameAt);
  const SourceLocation where{file, line.number, int(NameAt) + 1};
  if (name.size() == 1) {
    const auto byte = CodePageByte(name[0]);
    if (!byte) log.error(where, "character " + DescribeCharacter(name[0]) + " is not in the code page");
    return byte;
  }
  // A lone "h" was taken above as the letter. Here one to three digits may stand before the h:
  // "B3h" gives 179, while "1FFh" gives 511 and is refused as too large. strtol stops at the first
  // character that is no hex digit, so "G1h" fails the test for the end of the text.
  if (name.size() >= 2 && name.size() <= 4 && name.back() == U'h') {
    const std::string digits = ToUtf8(name.substr(0, name.size() - 1));
    char* end = nullptr;
    const long code = std::strtol(digits.c_str(), &end, 16);
    if (*end == '\0' && code >= 0 && code <= 255) return uint8_t(code);
  }
  log.error(where, "expected one character or a code such as B3h after \"glyph\"");
  return std::nullopt;
}

class FontParser {
 public:
  FontParser(std::string file, DiagnosticLog& log) : file_(std::move(file)), log_(log) {
    // Cells without a glyph keep this fill and so look like empty page.
    sheet_.pixels.assign(FontSheetBytes, PanelColour);
  }

  std::optional<FontSheet> parse(const std::vector<SourceLine>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const SourceLine& line = lines[i];
      if (line.text.empty() || line.text[0] == U'#') continue;
      // The 11 and 4 passed to define are the lengths of the prefixes, so they index the first
      // character after them.
      if (StartsWith(line.text, U"background ")) {
        define(line, 11, Role::Background);
      } else if (StartsWith(line.text, U"ink ")) {
        define(line, 4, Role::Ink);
      } else if (StartsWith(line.text, U"glyph ")) {
        readGlyph(lines, i);
        // Skips the rows just read, even if they were refused; the loop's own step then moves past
        // the last one. With a header at index 10 and eight rows, i becomes 18 and the next line
        // looked at is 19. Rows that begin with '#' are therefore not mistaken for comments.
        i += GlyphHeight;
      } else {
        fail({file_, line.number, 1}, "expected \"background\", \"ink\" or \"glyph\"");
      }
    }
    if (failed_) return std::nullopt;
    return std::move(sheet_);
  }

 private:
  enum class Role { Background, Ink };

  void fail(SourceLocation where, std::string message) {
    log_.error(std::move(where), std::move(message));
    failed_ = true;
  }

  void define(const SourceLine& line, size_t column, Role role) {
    const auto definition = ParseColourDefinition(line, column, file_, log_);
    if (!definition) {
      failed_ = true;
      return;
    }
    const auto [character, colour] = *definition;
    const SourceLocation where{file_, line.number, int(column) + 1};
    if (key_.count(character)) return fail(where, "character " + DescribeCharacter(character) + " already has a colour");
    // Cells are copied whole onto the page, so their background must be the page colour.
    if (role == Role::Background && colour != PanelColour) {
      return fail(where, "the cell background must be colour 127, the page colour, not " + std::to_string(colour));
    }
    if (role == Role::Background && hasBackground_) return fail(where, "the font has one background colour");
    if (role == Role::Ink && colour == PanelColour) {
      return fail(where, "ink in colour 127 would not show on the page colour 127");
    }
    // Reached only after the checks above have passed, so a refused background line leaves
    // readGlyph still refusing glyph blocks.
    hasBackground_ |= role == Role::Background;
    key_[character] = colour;
  }

  void readGlyph(const std::vector<SourceLine>& lines, size_t header) {
    const SourceLine& line = lines[header];
    if (!hasBackground_) return fail({file_, line.number, 1}, "the colour key must come before the first glyph");
    const auto code = ParseGlyphName(line, file_, log_);
    // The name and the rows are both read before either result is tested, so errors in both are
    // reported together.
    const auto pixels = ReadPixelRows(lines, header + 1, GlyphWidth, GlyphHeight, key_, file_, log_);
    if (!code || !pixels) {
      failed_ = true;
      return;
    }
    const SourceLocation where{file_, line.number, 7};
    // The space and the codes below it draw an empty cell; 0Ah and 0Dh are never drawn.
    if (*code <= SpaceByte) return fail(where, "codes 00h-20h are blank cells and take no glyph");
    if (sheet_.drawn.test(*code)) return fail(where, "this glyph is already drawn");
    sheet_.drawn.set(*code);
    // The cell offset is that of the glyph's top left pixel. The sheet moves down a row by its
    // full width, the glyph's own pixels by the glyph width: row 2, x 3 goes from index 2 * 6 + 3
    // = 15 to cell + 2 * 320 + 3.
    const uint32_t cell = GlyphOffset(*code);
    for (int row = 0; row < GlyphHeight; ++row) {
      for (int x = 0; x < GlyphWidth; ++x) {
        sheet_.pixels[cell + row * FontSheetWidth + x] = (*pixels)[row * GlyphWidth + x];
      }
    }
  }

  std::string file_;
  DiagnosticLog& log_;
  bool failed_ = false;
  bool hasBackground_ = false;
  ColourKey key_;
  FontSheet sheet_;
};

}  // namespace

std::optional<FontSheet> ReadFontSource(const std::filesystem::path& path,
                                        const std::string& displayName, DiagnosticLog& log) {
  const auto lines = ReadSourceLines(path, displayName, log);
  if (!lines) return std::nullopt;
  return FontParser(displayName, log).parse(*lines);
}

}  // namespace content
