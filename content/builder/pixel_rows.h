// Pixel art in text: rows of characters, each character standing for a colour.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "source_text.h"

namespace content {

using ColourKey = std::map<char32_t, uint8_t>;

// Parses a "CHARACTER COLOUR" definition (the words after the keyword) from
// `column` on; reports a malformed one.
std::optional<std::pair<char32_t, uint8_t>> ParseColourDefinition(const SourceLine& line,
                                                                  size_t column,
                                                                  const std::string& file,
                                                                  DiagnosticLog& log);

// Reads `height` rows of exactly `width` key characters starting at lines[first].
std::optional<std::vector<uint8_t>> ReadPixelRows(const std::vector<SourceLine>& lines, size_t first,
                                                  int width, int height, const ColourKey& key,
                                                  const std::string& file, DiagnosticLog& log);

}  // namespace content
