// The pointer source (pointer.txt): a colour key, then the 10x10 sprite.
//
//   colour X 15        a key character and its palette index
//   sprite
//   X.........         ten rows of ten; '.' is transparent (colour 0)
//
// Lines starting with '#' before the sprite are comments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace content {

std::optional<std::vector<uint8_t>> ReadPointerSource(const std::filesystem::path& path,
                                                      const std::string& displayName,
                                                      DiagnosticLog& log);

}  // namespace content
