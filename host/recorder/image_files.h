#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Writes 0xFFRRGGBB pixels as an RGB PNG; returns false with errno-style failure.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height);
// Reads an RGB or RGBA PNG into 0xFFRRGGBB pixels.
bool ReadPng(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);

}  // namespace host
