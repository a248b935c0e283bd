/*
 * Parses the two parts of text pixel art: a colour definition that pairs a character with a
 * palette index, and a block of rows translated through the key built from such pairs. Both work
 * on lines already decoded to Unicode, so one character is one pixel and one column in messages.
 * Each returns nothing after logging an error.
 */
#include "pixel_rows.h"

#include <charconv>

namespace content {

std::optional<std::pair<char32_t, uint8_t>> ParseColourDefinition(const SourceLine& line,
                                                                  size_t column,
                                                                  const std::string& file,
                                                                  DiagnosticLog& log) {
  const std::u32string& text = line.text;
  size_t at = column;
  while (at < text.size() && text[at] == U' ') ++at;
  const size_t characterAt = at;
  // Exactly one space separates the character from its number. For "colour X 15" with `column` 7,
  // the character is at index 7 and the number at index 9.
  const size_t numberAt = characterAt + 2;
  // The length tests come first so that text[characterAt + 1] is read only when it exists.
  if (characterAt >= text.size() || numberAt > text.size() || text[characterAt + 1] != U' ') {
    log.error({file, line.number, int(characterAt) + 1}, "expected a character and a colour number");
    return std::nullopt;
  }
  const std::string number = ToUtf8(text.substr(numberAt));
  int colour = -1;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), colour);
  // from_chars skips no leading spaces and stops at the first non-digit, so the end test rejects
  // "15x" and a trailing space. An empty number gives an error code, and "-1" parses but fails the
  // range test.
  if (error != std::errc() || end != number.data() + number.size() || colour < 0 || colour > 255) {
    log.error({file, line.number, int(numberAt) + 1}, "expected a colour number 0-255");
    return std::nullopt;
  }
  return std::pair{text[characterAt], uint8_t(colour)};
}

std::optional<std::vector<uint8_t>> ReadPixelRows(const std::vector<SourceLine>& lines, size_t first,
                                                  int width, int height, const ColourKey& key,
                                                  const std::string& file, DiagnosticLog& log) {
  std::vector<uint8_t> pixels;
  // A bad row or character sets this flag and reading goes on, so one pass reports them all. The
  // pixels are then incomplete and are dropped at the end.
  bool failed = false;
  for (int row = 0; row < height; ++row) {
    if (first + row >= lines.size()) {
      const int after = lines.empty() ? 1 : lines.back().number;
      log.error({file, after, 1}, "the file ends inside a block of " + std::to_string(height) + " rows");
      return std::nullopt;
    }
    const SourceLine& line = lines[first + row];
    if (int(line.text.size()) != width) {
      log.error({file, line.number, 1}, "a row is " + std::to_string(width) + " pixels wide, not " +
                                            std::to_string(line.text.size()));
      failed = true;
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const auto colour = key.find(line.text[x]);
      if (colour == key.end()) {
        log.error({file, line.number, x + 1},
                  "character " + DescribeCharacter(line.text[x]) + " has no colour in the key");
        failed = true;
        continue;
      }
      pixels.push_back(colour->second);
    }
  }
  if (failed) return std::nullopt;
  return pixels;
}

}  // namespace content
