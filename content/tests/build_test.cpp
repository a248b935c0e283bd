// Building images from sources: what lands where, and what the build keeps.
#include <gtest/gtest.h>

#include "image_view.h"
#include "outputs.h"
#include "test_magazine.h"

namespace content::testing {
namespace {

// Gives a test a view with its own copy of the image bytes, so it does not depend on `result`
// staying alive. A layout that open() refuses is recorded with its message, and value() then
// throws, which ends the test. Callers check `result.image` first.
ImageView Open(const BuildResult& result) {
  std::string error;
  auto view = ImageView::open(result.image.value().bytes, error);
  EXPECT_TRUE(view) << error;
  return std::move(view.value());
}

// Converts each char to its byte value, so '\xA7' compares as A7h even where char is signed.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(FixtureMagazine, HasItsZonesPagesAndLinks) {
  const BuildResult result = BuildContentImage({FixtureFolder, ArtFolder});
  ASSERT_TRUE(result.image);
  // Page 0 of a zone is its menu or contents page, so zone 1 has that page and pages 1-5.
  EXPECT_EQ(result.image->pageCounts, (std::array<int, 6>{1, 6, 2, 2, 2, 2}));
  const ImageView image = Open(result);
  const auto menu = image.zoneLinks();
  EXPECT_EQ(std::vector<uint16_t>(menu.begin(), menu.begin() + 8), (std::vector<uint16_t>{0, 0, 1, 2, 3, 4, 5, 0}));
  const auto links = image.pageLinks(1);
  EXPECT_EQ(links[2].first, 1);
  EXPECT_EQ(links[2].last, 3);
  EXPECT_EQ(links[3].first, 5);  // after the blank page
  EXPECT_EQ(links[3].last, 5);
  EXPECT_EQ(links[4].first, 2);
  EXPECT_EQ(links[4].last, 3);
  EXPECT_EQ(links[5].first, 0);
  EXPECT_EQ(image.pageText(1, 2), Bytes("Page two.\n\nAfter an empty line."));
  EXPECT_EQ(image.pageText(1, 4), Bytes(""));
  // Letters outside ASCII are stored as one code page byte each, not as UTF-8.
  EXPECT_EQ(image.pageText(1, 5), Bytes("Za\xA7\xA2\x92\x8D g\x91\x9El\x86 ja\xA6\xA4.\nZA\xA1\xA3\x9C\x95 G\x90\x98L\x8F JA\xA0\xA5."));
  EXPECT_EQ(image.pageText(2, 1), Bytes("\xB3 A short article. \xB0\xB1\xB2\xDB"));
}

// Compares the generated source too, so an unstable order or leftover state in either step shows
// up.
TEST(FixtureMagazine, BuildsTheSameBytesEveryTime) {
  const BuildResult first = BuildContentImage({FixtureFolder, ArtFolder});
  const BuildResult second = BuildContentImage({FixtureFolder, ArtFolder});
  ASSERT_TRUE(first.image && second.image);
  EXPECT_EQ(first.image->bytes, second.image->bytes);
  EXPECT_EQ(GenerateImageSource(*first.image), GenerateImageSource(*second.image));
}

// `text` is the article file as written; `pages` is what each stored page must hold, with line
// breaks but no end byte.
struct PageFile {
  std::string name;
  std::string text;
  std::vector<std::string> pages;
};

std::ostream& operator<<(std::ostream& out, const PageFile& file) { return out << file.name; }

class PageFileTest : public ::testing::TestWithParam<PageFile> {};

TEST_P(PageFileTest, SplitsIntoPagesAndLines) {
  TestMagazine magazine;
  magazine.write("issue/article.txt", GetParam().text);
  const BuildResult result = magazine.build();
  ASSERT_TRUE(result.image);
  const ImageView image = Open(result);
  const auto& pages = GetParam().pages;
  // One more than the article's pages, for the contents page in front of them.
  ASSERT_EQ(image.pageCount(1), int(pages.size()) + 1);
  for (size_t page = 0; page < pages.size(); ++page) {
    EXPECT_EQ(image.pageText(1, int(page) + 1), Bytes(pages[page])) << "page " << page + 1;
  }
  EXPECT_EQ(image.pageLinks(1)[0].first, 1);
  // The article starts at page 1, so its last page number equals its page count.
  EXPECT_EQ(image.pageLinks(1)[0].last, pages.size());
}

// A final newline ends the last line and does not begin another, so "a\n\n" keeps one empty line
// and is stored as "a\n". "@page" splits only from the first column; with a space before it, it is
// text. An empty file still gives one page.
INSTANTIATE_TEST_SUITE_P(
    Texts, PageFileTest,
    ::testing::Values(PageFile{"FinalNewlineMakesNoLine", "a\nb\n", {"a\nb"}},
                      PageFile{"NoFinalNewline", "a\nb", {"a\nb"}},
                      PageFile{"EmptyLastLineIsKept", "a\n\n", {"a\n"}},
                      PageFile{"CarriageReturnsDropped", "a\r\nb\r\n", {"a\nb"}},
                      PageFile{"PagesSplitAtPageLines", "one\n@page\ntwo\nlines\n@page\nthree\n", {"one", "two\nlines", "three"}},
                      PageFile{"EmptyPages", "@page\n@page\nx\n", {"", "", "x"}},
                      PageFile{"PageWordInsideALineIsText", " @page\n", {" @page"}},
                      PageFile{"EmptyFileIsOneEmptyPage", "", {""}}),
    [](const ::testing::TestParamInfo<PageFile>& info) { return info.param.name; });

TEST(Build, StoresAnArticleOpenedTwiceOnce) {
  TestMagazine magazine;
  magazine.write("issue/first.txt", "1. Article\n2. Again\n");
  magazine.edit("issue/magazine.txt", "line 0 article.txt", "line 0 article.txt\n  line 1 article.txt");
  const BuildResult result = magazine.build();
  ASSERT_TRUE(result.image);
  const ImageView image = Open(result);
  // The contents page and the article's two pages; a second copy would make five.
  EXPECT_EQ(image.pageCount(1), 3);
  EXPECT_EQ(image.pageLinks(1)[1].first, 1);
  EXPECT_EQ(image.pageLinks(1)[1].last, 2);
}

TEST(Build, KeepsTheImageDespiteWarnings) {
  TestMagazine magazine;
  magazine.write("issue/article.txt", std::string(45, 'x') + "\n" + std::string(44, 'y') + "   \n");
  const BuildResult result = magazine.build();
  ASSERT_TRUE(result.image);
  ASSERT_EQ(result.diagnostics.size(), 1u) << "trailing blanks past column 44 hide nothing";
  EXPECT_EQ(result.diagnostics[0].severity, Severity::Warning);
  EXPECT_EQ(result.diagnostics[0].where.line, 1);
}

TEST(Build, ReportsEveryFileItRead) {
  TestMagazine magazine;
  const BuildResult result = magazine.build();
  ASSERT_TRUE(result.image);
  // Folders are dropped and repeats merged, so this checks which files were read, not how often.
  std::set<std::string> names;
  for (const auto& input : result.inputs) names.insert(input.filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"font.txt", "pointer.txt", "background.png", "magazine.txt", "menu.txt",
                                          "first.txt", "contents.txt", "article.txt"}));
}

// Only a warning carries a label; an error has its message right after the position.
TEST(Diagnostics, FormatAsFileLineColumn) {
  EXPECT_EQ(FormatDiagnostic({{"a/b.txt", 3, 7}, Severity::Error, "broken"}), "a/b.txt:3:7: broken");
  EXPECT_EQ(FormatDiagnostic({{"b.txt", 1, 45}, Severity::Warning, "hidden"}), "b.txt:1:45: warning: hidden");
}

}  // namespace
}  // namespace content::testing
