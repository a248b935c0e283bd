/*
 * Checks the geometry between a window and the 320x200 screen: where the picture goes, which
 * screen pixel lies under a window point, and how indexed pixels are scaled into a 32-bit target.
 * The first two tests run tables of inputs with fixed results. The drawing test recomputes every
 * target pixel and stops at the first mismatch.
 */
#include "common/screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PictureRect, FitsCentresAndKeepsTheShape) {
  struct Case {
    int windowWidth, windowHeight;
    bool square;
    int scale;
    host::Rect expected;
  };
  // Without square pixels the picture is 4:3: 1280x720 holds 960x720, leaving (1280 - 960) / 2 =
  // 160 on each side. Scale 0 fits the window, 2 fixes 640x400.
  for (const Case& c : {Case{960, 720, false, 0, {0, 0, 960, 720}}, Case{1280, 720, false, 0, {160, 0, 960, 720}},
                        Case{960, 900, false, 0, {0, 90, 960, 720}}, Case{640, 400, true, 0, {0, 0, 640, 400}},
                        Case{1000, 1000, true, 2, {180, 300, 640, 400}}}) {
    host::Rect r = host::PictureRect(c.windowWidth, c.windowHeight, c.square, c.scale);
    EXPECT_EQ(r.x, c.expected.x) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

TEST(ScreenPoint, MapsThePictureOntoScreenPixelsAndRunsPastItsEdges) {
  struct Case {
    int x, y;
    host::ScreenPoint expected;
  };
  const host::Rect picture{160, 0, 960, 720};  // 3x wide, 3.6x tall
  // Division has to round down, not toward zero: x = 0 lies 160 left of the picture, and -160 / 3
  // gives -54.
  for (const Case& c : {Case{160, 0, {0, 0}}, Case{162, 3, {0, 0}}, Case{163, 4, {1, 1}}, Case{1119, 719, {319, 199}},
                        Case{1120, 720, {320, 200}}, Case{159, -1, {-1, -1}}, Case{0, 0, {-54, 0}}}) {
    host::ScreenPoint point = host::ScreenPixelAt(picture, c.x, c.y);
    EXPECT_EQ(point.x, c.expected.x) << c.x << "," << c.y;
    EXPECT_EQ(point.y, c.expected.y) << c.x << "," << c.y;
  }
}

TEST(DrawScaled, NearestNeighbourWithBlackBars) {
  std::vector<uint8_t> screen(320 * 200);
  for (int i = 0; i < 320 * 200; ++i) screen[size_t(i)] = uint8_t(i % 251);
  std::array<uint32_t, 256> colours;
  // The high byte sets colour 0 apart from the bars' 0.
  for (int i = 0; i < 256; ++i) colours[size_t(i)] = 0x01000000u | uint32_t(i);
  const int width = 700, height = 400;
  std::vector<uint32_t> target(size_t(width) * height, 0xDEADBEEF);
  host::Rect picture{30, 0, 640, 400};
  host::DrawScaled(screen.data(), colours, target.data(), width, width, height, picture);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t expected = x < 30 || x >= 670 ? 0u : colours[screen[size_t((y / 2) * 320 + (x - 30) / 2)]];
      ASSERT_EQ(target[size_t(y) * width + size_t(x)], expected) << x << "," << y;
    }
}

}  // namespace
