// Pages drawn by the reader's page display on a bare machine, for contentdump.
#include <gtest/gtest.h>

#include "image_view.h"
#include "reader_page.h"
#include "test_magazine.h"

namespace content::testing {
namespace {

using namespace content::format;

// Builds a magazine around one article text and renders page 1 of zone 1, where that article
// starts. The image view and the pixels are kept as members, because the magazine's folder is
// removed when the constructor ends.
class RenderedPage {
 public:
  explicit RenderedPage(const std::string& text) {
    TestMagazine magazine;
    magazine.write("issue/article.txt", text);
    const BuildResult result = magazine.build();
    EXPECT_TRUE(result.image);
    std::string error;
    // The expectation above does not stop the constructor; value() does, by throwing when there is
    // no image.
    image_ = ImageView::open(result.image.value().bytes, error);
    EXPECT_TRUE(image_) << error;
    std::optional<ReaderPage> shown = RenderReaderPage(*image_, 1, 1);
    EXPECT_TRUE(shown);
    buffer_ = shown.value().pageBuffer;
    screen_ = shown.value().screen;
  }

  uint8_t screen(int x, int y) const { return screen_[y * ScreenWidth + x]; }
  // Buffer coordinates start at the window's top left corner, screen coordinates at the screen's.
  // Buffer (0, 0) therefore corresponds to screen (WindowLeft, WindowTop).
  uint8_t buffer(int x, int y) const { return buffer_[y * ScreenWidth + x]; }
  uint8_t picture(int x, int y) const { return image_->picture()[y * ScreenWidth + x]; }
  // The character is cut to a byte without a code page lookup, so this fits ASCII characters,
  // whose code equals their byte.
  uint8_t glyph(char32_t glyph, int x, int y) const {
    return image_->fontSheet()[GlyphOffset(uint8_t(glyph)) + y * FontSheetWidth + x];
  }

 private:
  std::optional<ImageView> image_;
  std::vector<uint8_t> buffer_;
  std::vector<uint8_t> screen_;
};

TEST(PageRender, EmptyPageLeavesTheWindowPaper) {
  const RenderedPage page("");
  for (int y = WindowTop; y < WindowTop + WindowRows; ++y) {
    for (int x = WindowLeft; x < WindowLeft + WindowWidth; ++x) ASSERT_EQ(page.screen(x, y), PanelColour);
  }
}

TEST(PageRender, GlyphsLandInTheWindowCellByCell) {
  // The empty line in the middle puts C on the third line, two glyph heights down.
  const RenderedPage page("AB\n\nC");
  for (int y = 0; y < GlyphHeight; ++y) {
    for (int x = 0; x < GlyphWidth; ++x) {
      EXPECT_EQ(page.screen(WindowLeft + x, WindowTop + y), page.glyph('A', x, y));
      EXPECT_EQ(page.screen(WindowLeft + GlyphWidth + x, WindowTop + y), page.glyph('B', x, y));
      EXPECT_EQ(page.screen(WindowLeft + x, WindowTop + 2 * GlyphHeight + y), page.glyph('C', x, y));
    }
  }
}

TEST(PageRender, The45thColumnIsDrawnButNotShown) {
  const RenderedPage page(std::string(44, 'x') + "W");
  // Columns count from 0, so the W after 44 x's starts at this x, the first one right of the
  // visible part.
  const int hiddenX = VisibleColumns * GlyphWidth;
  int ink = 0;
  for (int y = 0; y < GlyphHeight; ++y) {
    for (int x = 0; x < GlyphWidth; ++x) {
      ink += page.buffer(hiddenX + x, y) != PanelColour;
      // The screen must still show the background picture here, although the buffer holds ink at
      // the same place.
      EXPECT_EQ(page.screen(WindowLeft + hiddenX + x, WindowTop + y), page.picture(WindowLeft + hiddenX + x, WindowTop + y));
    }
  }
  EXPECT_GT(ink, 0);
}

TEST(PageRender, An18thLineShowsOnlyItsTopRow) {
  std::string text;
  // Seventeen line breaks move the # characters to the 18th line, just below the lines shown in
  // full.
  for (int line = 0; line < 17; ++line) text += "\n";
  text += std::string(10, '#');
  const RenderedPage page(text);
  const int top = WindowTop + VisibleLines * GlyphHeight;
  for (int x = 0; x < GlyphWidth; ++x) EXPECT_EQ(page.screen(WindowLeft + x, top), page.glyph('#', x, 0));
  // From its second pixel row on, the 18th line is cut off and the picture shows again.
  for (int x = 0; x < GlyphWidth; ++x) EXPECT_EQ(page.screen(WindowLeft + x, top + 1), page.picture(WindowLeft + x, top + 1));
}

TEST(PageRender, APageThatIsNotThereDrawsNothing) {
  TestMagazine magazine;
  const BuildResult result = magazine.build();
  ASSERT_TRUE(result.image);
  std::string error;
  const std::optional<ImageView> image = ImageView::open(result.image.value().bytes, error);
  ASSERT_TRUE(image) << error;
  EXPECT_TRUE(RenderReaderPage(*image, 1, 1));
  // Pages count from 0, so the page count is the first number past the end. The successful call
  // before it shows that the image itself can be rendered.
  EXPECT_FALSE(RenderReaderPage(*image, 1, image->pageCount(1)));
}

}  // namespace
}  // namespace content::testing
