// What contentc writes: the image as C++ source, the raw image, a depfile.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "image_assembly.h"

namespace content {

// A source file defining the symbols of content_image.h.
std::string GenerateImageSource(const ContentImageData& image);

// A make-style dependency file: `target` depends on every input.
std::string GenerateDepfile(const std::filesystem::path& target,
                            const std::vector<std::filesystem::path>& inputs);

}  // namespace content
