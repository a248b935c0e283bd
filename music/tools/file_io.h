// Whole-file reading and writing for the command-line tools.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace modsource {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// Writes through a temporary file beside `path` and renames it into place, so a
// failed write leaves no half-written file. Returns an error text, or empty.
std::string WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace modsource
