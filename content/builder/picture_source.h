// The background picture (background.png): an indexed 320x200 PNG whose
// palette of 256 colours becomes the display palette.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace content {

struct Picture {
  std::vector<uint8_t> pixels;   // 320x200, row after row
  std::vector<uint8_t> palette;  // 256 x red, green, blue, each 0-63
};

// Reads and checks the picture; the text panel must be all page colour.
std::optional<Picture> ReadPictureSource(const std::filesystem::path& path,
                                         const std::string& displayName, DiagnosticLog& log);

}  // namespace content
