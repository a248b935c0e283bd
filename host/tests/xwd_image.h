#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host_test {

// A screenshot of the X display's root window, as `xwd -root` writes it.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Runs xwd and reads its 24/32-bit ZPixmap output; an error text or "".
std::string TakeScreenshot(Screenshot& shot);

}  // namespace host_test
