// A page as the reader shows it once its reveal is complete: the background
// picture with the rendered page copied into the page window.
#pragma once

#include <cstdint>
#include <vector>

#include "image_view.h"

namespace content {

// The page rendered into a 320x200 page buffer of colour 127, with the first
// line at the top-left corner.
std::vector<uint8_t> RenderPageBuffer(const ImageView& image, const std::vector<uint8_t>& text);

// The whole screen: picture, then every revealed row of the window.
std::vector<uint8_t> ComposePageScreen(const ImageView& image, const std::vector<uint8_t>& pageBuffer);

}  // namespace content
