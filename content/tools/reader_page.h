// A page as the reader shows it once its reveal is complete, drawn by the
// reader's own page display on a bare emulated PC.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "image_view.h"

namespace content {

struct ReaderPage {
  // The page buffer the text was rendered into, first line at the top left.
  std::vector<uint8_t> pageBuffer;
  // The screen: the background picture with the page window revealed.
  std::vector<uint8_t> screen;
};

// Nothing when the image is too big for the machine's memory beside the
// reader's two buffers, or when the page does not end inside its zone block.
std::optional<ReaderPage> RenderReaderPage(const ImageView& image, int zone, int page);

}  // namespace content
