// Writes a 256-colour picture as an indexed PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace content {

// `palette` holds 256 red, green, blue triples of 6-bit DAC values; each pixel
// becomes a `scale` x `scale` block.
bool WriteIndexedPng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> pixels,
                     std::span<const uint8_t> palette, int scale, std::string& error);

}  // namespace content
