// One broken source per check: the build refuses it (or warns) with the
// message at the right file, line and column.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "picture_source.h"
#include "png_writer.h"
#include "test_magazine.h"

namespace content::testing {
namespace {

using Setup = std::function<void(const TestMagazine&)>;

// One table row: a setup that breaks a fresh TestMagazine in one place, and the diagnostic the
// build must then give. File, line, column and severity are compared exactly, so a check that
// fires at a neighbouring position fails its case even when the wording is right.
struct BadSource {
  std::string name;
  // Runs before the build, on the magazine that this case alone uses.
  Setup setup;
  std::string file;  // relative to the test magazine's root
  int line;
  // Counts characters, not bytes or tab stops. In "Price: 5 €" the sign is column 10, and a tab
  // after one letter is column 2.
  int column;
  // Also decides whether an image is expected: a warning must leave one, an error must not.
  Severity severity;
  std::string message;  // a part of the message
};

// GoogleTest prints parameters with this operator when it lists or reports a case; without it the
// output would be a dump of the object's bytes.
std::ostream& operator<<(std::ostream& out, const BadSource& source) { return out << source.name; }

// Only prepares the write. The lambda copies both strings because the table is built long before a
// test body calls the setup, when the arguments here are gone.
Setup Write(std::string file, std::string text) {
  return [=](const TestMagazine& magazine) { magazine.write(file, text); };
}

Setup Edit(std::string file, std::string from, std::string to) {
  return [=](const TestMagazine& magazine) { magazine.edit(file, from, to); };
}

std::string Lines(int count, const std::string& text) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += text + std::to_string(i) + "\n";
  return out;
}

// Fills up the rows that a case does not care about: a glyph needs 8 rows and the pointer 10, so
// callers add 7 or 9 after the one they test.
std::string Repeat(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\n";
  return out;
}

// Pages that fill the page buffer, enough of them to overflow a zone block.
std::string FullPages(int count) {
  // 50 letters, a space and the number make 52 or 53 columns, so each page stays within the limits
  // of 25 lines and 53 columns. With line breaks and the end byte it takes 9 * 53 + 16 * 54 = 1341
  // bytes; 50 pages need 67050, which is over 65536 before the tables are counted.
  const std::string page = Lines(25, std::string(50, 'x') + " ");
  std::string out;
  // The separator goes between pages only. An "@page" at the very start would put an empty page in
  // front.
  for (int i = 0; i < count; ++i) out += (i ? "@page\n" : "") + page;
  return out;
}

// A font of one glyph: the key's two lines, then the glyph with its first row.
std::string SmallFont(const std::string& background, const std::string& ink, const std::string& name,
                      const std::string& firstRow) {
  return background + "\n" + ink + "\nglyph " + name + "\n" + firstRow + "\n" + Repeat(7, "#.....");
}

// The real picture with one change, written back as an indexed PNG.
Setup RepaintPicture(std::function<void(Picture&)> change, int width = 320, int height = 200) {
  // The ASSERT macros need a function returning void, which this lambda is. When one fails it
  // leaves the lambda, not the test, so the build still runs and the case reports a second
  // failure.
  return [=](const TestMagazine& magazine) {
    DiagnosticLog log;
    const auto path = magazine.art() / "background.png";
    auto picture = ReadPictureSource(path, "background.png", log);
    ASSERT_TRUE(picture);
    // The change works on the decoded pixels and palette, so a case can alter a single pixel, such
    // as 50 * 320 + 100, and leave the others as they were.
    change(*picture);
    std::string error;
    // The writer steps through the pixels with the width given here, not the picture's own. With
    // 16x16 it takes the first 256 pixels of the array, so the size must never ask for more pixels
    // than the picture has.
    ASSERT_TRUE(WriteIndexedPng(path, width, height, picture->pixels, picture->palette, 1, error)) << error;
  };
}

class BadSourceTest : public ::testing::TestWithParam<BadSource> {};

// Breaks the magazine, builds it and looks for the expected diagnostic among all that came back.
// Other diagnostics are allowed, since one broken source can trip several checks: the pages that
// overflow a zone block are also larger than the window.
TEST_P(BadSourceTest, IsReportedWhereItIs) {
  const BadSource& bad = GetParam();
  TestMagazine magazine;
  bad.setup(magazine);
  const BuildResult result = magazine.build();
  EXPECT_EQ(bool(result.image), bad.severity == Severity::Warning) << "an error refuses the image, a warning does not";
  // Diagnostics are matched by the full path under the magazine's root, while the table keeps
  // relative names because the root belongs to the magazine made for this run.
  const std::string file = (magazine.root() / bad.file).string();
  bool found = false;
  for (const Diagnostic& diagnostic : result.diagnostics) {
    // One diagnostic has to match in every field; a right message in one and a right position in
    // another do not add up to a match.
    found |= diagnostic.where.file == file && diagnostic.where.line == bad.line &&
             diagnostic.where.column == bad.column && diagnostic.severity == bad.severity &&
             diagnostic.message.find(bad.message) != std::string::npos;
  }
  std::string all;
  // Collected so that a failing case shows what the build did report, usually enough to see
  // whether the position, the severity or the wording moved.
  for (const Diagnostic& diagnostic : result.diagnostics) all += FormatDiagnostic(diagnostic) + "\n";
  EXPECT_TRUE(found) << "expected " << bad.file << ":" << bad.line << ":" << bad.column << ": " << bad.message
                     << "\ngot:\n" << all;
}

const Severity E = Severity::Error;
// Used by HiddenLines, HiddenColumns and LinkOnAnEmptyLine, whose builds must still give an image.
const Severity W = Severity::Warning;

INSTANTIATE_TEST_SUITE_P(
    Checks, BadSourceTest,
    ::testing::Values(
        // Characters.
        BadSource{"CharacterOutsideTheCodePage", Write("issue/article.txt", "Price: 5 €\n"), "issue/article.txt", 1, 10, E,
                  "U+20AC) is not in the code page"},
        BadSource{"TabIsNotInTheCodePage", Write("issue/article.txt", "a\tb\n"), "issue/article.txt", 1, 2, E,
                  "U+0009 is not in the code page"},
        BadSource{"CharacterWithoutGlyph", Write("issue/article.txt", "Ça va\n"), "issue/article.txt", 1, 1, E,
                  "(code 80h) has no glyph in the font"},
        BadSource{"InvalidUtf8", Write("issue/article.txt", "ok\nab\xff\n"), "issue/article.txt", 2, 3, E,
                  "not valid UTF-8"},
        // Page limits.
        BadSource{"PageOverTheBuffer", Write("issue/article.txt", Lines(26, "line ")), "issue/article.txt", 26, 1, E,
                  "the page has 26 lines; at most 25"},
        BadSource{"LineOverTheBuffer", Write("issue/article.txt", std::string(54, 'x') + "\n"), "issue/article.txt", 1,
                  54, E, "the line has 54 columns; at most 53"},
        BadSource{"HiddenLines", Write("issue/article.txt", Lines(18, "line ")), "issue/article.txt", 18, 1, W,
                  "the page has 18 lines; the window shows 17, hidden: \"line 18\""},
        BadSource{"HiddenColumns", Write("issue/article.txt", std::string(44, 'x') + "yz\n"), "issue/article.txt", 1,
                  45, W, "the line has 46 columns; the window shows 44, hidden: \"yz\""},
        BadSource{"ZoneBlockOverflow", Write("issue/article.txt", FullPages(50)), "issue/magazine.txt", 4, 1, E,
                  "a zone block holds at most 65536"},
        // Links.
        BadSource{"PageRangeBeyondTheZone", Edit("issue/magazine.txt", "line 0 article.txt", "line 0 article.txt\n  line 1 pages 2-9"),
                  "issue/magazine.txt", 6, 16, E, "page 9 does not exist; zone 1 has pages 0-2"},
        BadSource{"PageRangeBackwards", Edit("issue/magazine.txt", "line 0 article.txt", "line 0 article.txt\n  line 1 pages 2-1"),
                  "issue/magazine.txt", 6, 16, E, "the first page 2 comes after the last page 1"},
        BadSource{"PageRangeFromTheContentsPage", Edit("issue/magazine.txt", "line 0 article.txt", "line 0 article.txt\n  line 1 pages 0-1"),
                  "issue/magazine.txt", 6, 16, E, "page 0 is the contents page"},
        BadSource{"LinkLineBeyond17", Edit("issue/magazine.txt", "line 0 article.txt", "line 18 article.txt"),
                  "issue/magazine.txt", 5, 8, E, "menu links are for lines 0-17"},
        BadSource{"ZoneNumberOutside1To5", Edit("issue/magazine.txt", "line 0 zone 1", "line 0 zone 6"),
                  "issue/magazine.txt", 3, 15, E, "the main menu opens zones 1-5, not \"6\""},
        BadSource{"MainMenuOpensZone0", Edit("issue/magazine.txt", "line 0 zone 1", "line 0 zone 0"),
                  "issue/magazine.txt", 3, 15, E, "the main menu opens zones 1-5"},
        BadSource{"MenuEntryWithoutLink", Write("issue/menu.txt", "1. Section\n 2) Other\n"), "issue/menu.txt", 2, 2, E,
                  "menu line 1 reads like an entry but opens nothing"},
        BadSource{"ContentsEntryWithoutLink", Write("issue/contents.txt", "Contents\n\n  12. Later\n"), "issue/contents.txt",
                  3, 3, E, "menu line 2 reads like an entry"},
        BadSource{"LineOpenedTwice", Edit("issue/magazine.txt", "line 0 article.txt", "line 0 article.txt\n  line 0 first.txt"),
                  "issue/magazine.txt", 6, 8, E, "line 0 already opens something"},
        BadSource{"LinkOnAnEmptyLine", Edit("issue/magazine.txt", "line 0 article.txt", "line 0 article.txt\n  line 5 pages 1-2"),
                  "issue/magazine.txt", 6, 3, W, "menu line 5 is empty but opens something"},
        BadSource{"MissingPageFile", Edit("issue/magazine.txt", "line 0 article.txt", "line 0 missing.txt"),
                  "issue/magazine.txt", 5, 10, E, "cannot find the page file"},
        BadSource{"PageBreakInAMenuPage", Write("issue/first.txt", "1. Article\n@page\n"), "issue/first.txt", 2, 1, E,
                  "a menu page file holds one page"},
        // The description's own form.
        BadSource{"ZonesOutOfOrder", Edit("issue/magazine.txt", "zone 3 contents.txt", "zone 4 contents.txt"),
                  "issue/magazine.txt", 7, 6, E, "expected zone 3 here"},
        BadSource{"ZoneMissing", Edit("issue/magazine.txt", "zone 5 contents.txt\n", ""), "issue/magazine.txt", 8, 1, E,
                  "the magazine has 5 zones; it needs zones 0-5"},
        BadSource{"ZoneWithoutFile", Edit("issue/magazine.txt", "zone 2 contents.txt", "zone 2"), "issue/magazine.txt", 6, 1,
                  E, "expected \"zone NUMBER FILE\""},
        BadSource{"UnknownKeyword", Edit("issue/magazine.txt", "  line 0 zone 1", "  link 0 zone 1"), "issue/magazine.txt",
                  3, 3, E, "unknown keyword \"link\""},
        BadSource{"LineNumberNotANumber", Edit("issue/magazine.txt", "line 0 zone 1", "line one zone 1"),
                  "issue/magazine.txt", 3, 8, E, "expected a line number"},
        BadSource{"LinkBeforeTheFirstZone", Edit("issue/magazine.txt", "# test magazine", "line 0 zone 1"),
                  "issue/magazine.txt", 1, 1, E, "expected \"zone 0 FILE\" before anything else"},
        BadSource{"SectionLineOpensAZone", Edit("issue/magazine.txt", "line 0 article.txt", "line 0 zone 2"),
                  "issue/magazine.txt", 5, 10, E, "only the main menu (zone 0) opens zones"},
        BadSource{"BadPageRange", Edit("issue/magazine.txt", "line 0 article.txt", "line 0 pages two"),
                  "issue/magazine.txt", 5, 16, E, "expected a page range FIRST-LAST"},
        // Picture.
        BadSource{"PictureOfTheWrongSize", RepaintPicture([](Picture&) {}, 16, 16), "art/background.png", 1, 1, E,
                  "the picture is 16x16, indexed, 8 bits per pixel; it must be 320x200 with 256 colours"},
        BadSource{"PictureWithFewerColours", RepaintPicture([](Picture& p) {
                    // 48 bytes are 16 triples, so the PNG is written with a palette of 16 entries.
                    p.palette.resize(16 * 3);
                    // Keeps each index below 16, for example 127 becomes 15. No pixel then points
                    // past the short palette, and the number of colours is the one thing wrong.
                    for (uint8_t& pixel : p.pixels) pixel &= 15;
                  }),
                  "art/background.png", 1, 1, E, "the palette has 16 colours; the picture must have 256"},
        BadSource{"NotAPicture", Write("art/background.png", "not a png"), "art/background.png", 1, 1, E,
                  "not a readable PNG picture"},
        BadSource{"PanelNotAllPaper", RepaintPicture([](Picture& p) { p.pixels[50 * 320 + 100] = 12; }),
                  "art/background.png", 51, 101, E, "text panel pixel (x 100, y 50) is colour 12"},
        BadSource{"PanelCornerNotPaper", RepaintPicture([](Picture& p) { p.pixels[139 * 320 + 288] = 0; }),
                  "art/background.png", 140, 289, E, "text panel pixel (x 288, y 139) is colour 0"},
        // Font and pointer.
        BadSource{"FontBackgroundNotPaper", Write("art/font.txt", SmallFont("background . 12", "ink # 13", "A", "..##..")),
                  "art/font.txt", 1, 12, E, "the cell background must be colour 127"},
        BadSource{"InkInPaperColour", Write("art/font.txt", SmallFont("background . 127", "ink # 127", "A", "..##..")),
                  "art/font.txt", 2, 5, E, "ink in colour 127 would not show"},
        BadSource{"GlyphRowTooShort", Write("art/font.txt", SmallFont("background . 127", "ink # 13", "A", ".###.")),
                  "art/font.txt", 4, 1, E, "a row is 6 pixels wide, not 5"},
        BadSource{"GlyphPixelWithoutColour", Write("art/font.txt", SmallFont("background . 127", "ink # 13", "A", ".#x#..")),
                  "art/font.txt", 4, 3, E, "character 'x' (U+0078) has no colour in the key"},
        BadSource{"GlyphForTheSpace", Write("art/font.txt", SmallFont("background . 127", "ink # 13", "20h", "..##..")),
                  "art/font.txt", 3, 7, E, "codes 00h-20h are blank cells"},
        BadSource{"GlyphOutsideTheCodePage", Write("art/font.txt", SmallFont("background . 127", "ink # 13", "€", "..##..")),
                  "art/font.txt", 3, 7, E, "is not in the code page"},
        BadSource{"PointerRowTooLong", Write("art/pointer.txt", "colour # 1\nsprite\n#..........\n" + Repeat(9, "#.........")),
                  "art/pointer.txt", 3, 1, E, "a row is 10 pixels wide, not 11"}),
    [](const ::testing::TestParamInfo<BadSource>& info) { return info.param.name; });

}  // namespace
}  // namespace content::testing
