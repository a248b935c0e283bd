/*
 * Checks an image by following its offsets and reports broken layout rules as test failures.
 * ExpectValidImage first pins the tail of the image, where picture, font block and ZoneTable lie
 * back to back, then reads the six zones from the table. Walking the texts yields the page counts,
 * which the link check needs, and the set of bytes used, which the font check needs, so both run
 * after the zones. The reads go through Reader, which tolerates offsets outside the image.
 */
#include "layout_checks.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace content::testing {
namespace {

// 320 x 200 pixels make 64000 bytes, which is also the Palette offset 0xFA00; 768 palette bytes
// follow.
constexpr uint32_t PictureBlock = 64768;
// The pointer starts at 13177 and takes 100 bytes, ending at 13277; rounded up to a multiple of 16
// that is 13280.
constexpr uint32_t FontBlock = 13280;
constexpr uint32_t Palette = 0xFA00;
constexpr uint32_t Pointer = 0x3379;
constexpr uint8_t Paper = 127;

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  // A read past the end gives 0, so a wrong offset in a broken image ends in a failed expectation
  // and not in an access outside the span.
  uint8_t byte(uint32_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }
  // Low byte first: the bytes 34h 12h read as 1234h.
  uint16_t word(uint32_t at) const { return uint16_t(byte(at) | byte(at + 1) << 8); }

 private:
  std::span<const uint8_t> bytes_;
};

// The sheet is 320 pixels wide and holds 53 cells of 6 pixels in a band of 8 rows. The extra 2242
// per band skips the rest: glyph 53 is at 318 + 2242 = 2560, which is 8 * 320, the start of the
// second band.
uint32_t GlyphCell(int glyph) { return 6 * glyph + 2242 * (glyph / 53); }

// The start and end are offsets in the image, while pageTable and linkTable count from the zone's
// start.
struct Zone {
  uint32_t start = 0;
  uint32_t end = 0;
  uint16_t pageTable = 0;
  uint16_t linkTable = 0;
  int pages = 0;
};

// Expects the tables and page count of the zone to be filled in already. The bytes that must have
// a drawn glyph are added to usedBytes; line breaks and page ends are left out.
void ExpectPages(const Reader& read, int number, const Zone& zone, std::set<uint8_t>& usedBytes) {
  uint32_t expectedStart = 0;
  for (int page = 0; page < zone.pages; ++page) {
    const uint16_t offset = read.word(zone.start + zone.pageTable + 2 * page);
    EXPECT_EQ(offset, expectedStart) << "zone " << number << " page " << page << " does not follow the page before";
    int lines = 1;
    int columns = 0;
    uint32_t at = offset;
    // The search stops at the PageTable, so a page without its 0Dh is caught below and table bytes
    // are not read as text.
    for (; at < zone.pageTable && read.byte(zone.start + at) != 0x0D; ++at) {
      const uint8_t byte = read.byte(zone.start + at);
      if (byte == 0x0A) {
        ++lines;
        columns = 0;
        continue;
      }
      usedBytes.insert(byte);
      ++columns;
      EXPECT_LE(columns, 53) << "zone " << number << " page " << page << " line " << lines;
    }
    ASSERT_LT(at, zone.pageTable) << "zone " << number << " page " << page << " does not end with 0Dh in its texts";
    EXPECT_LE(lines, 25) << "zone " << number << " page " << page;
    // Pages are packed without gaps: a page at 0 holding two characters has its 0Dh at 2, so the
    // next must start at 3.
    expectedStart = at + 1;
  }
  EXPECT_EQ(expectedStart, zone.pageTable) << "zone " << number << ": the texts end where the PageTable starts";
}

void ExpectLinks(const Reader& read, const std::vector<Zone>& zones) {
  std::set<uint16_t> opened;
  const Zone& menu = zones[0];
  for (int line = 0; line < 18; ++line) {
    // The main menu has one word per line, the zone to open, with 0 for a line that opens nothing.
    const uint16_t zone = read.word(menu.start + menu.linkTable + 2 * line);
    EXPECT_LE(zone, 5) << "main menu line " << line;
    if (zone != 0) opened.insert(zone);
  }
  EXPECT_EQ(opened, (std::set<uint16_t>{1, 2, 3, 4, 5})) << "the main menu opens every section";
  for (int number = 1; number < 6; ++number) {
    const Zone& zone = zones[number];
    for (int line = 0; line < 18; ++line) {
      // Other zones have two words per line, the first and last page. A first page of 0 marks an
      // unused line, so page 0 is no link target.
      const uint16_t first = read.word(zone.start + zone.linkTable + 4 * line);
      const uint16_t last = read.word(zone.start + zone.linkTable + 4 * line + 2);
      if (first == 0) continue;
      EXPECT_LE(first, last) << "zone " << number << " line " << line;
      EXPECT_LT(last, zone.pages) << "zone " << number << " line " << line;
    }
  }
}

void ExpectPicture(const Reader& read, uint32_t picture) {
  // Wrong pixels are counted and reported once; an expectation per pixel could give 40032 failures
  // for the 288 x 139 panel.
  int offPanel = 0;
  for (int y = 1; y <= 139; ++y) {
    for (int x = 1; x <= 288; ++x) offPanel += read.byte(picture + y * 320 + x) != Paper;
  }
  EXPECT_EQ(offPanel, 0) << "text panel pixels that are not colour 127";
  // VGA palette components have 6 bits, so 63 is full brightness.
  for (uint32_t i = 0; i < 768; ++i) EXPECT_LE(read.byte(picture + Palette + i), 63) << "palette byte " << i;
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(read.byte(picture + Palette + i), 0) << "colour 0 is black";
}

void ExpectFont(const Reader& read, uint32_t font, const std::set<uint8_t>& usedBytes) {
  std::set<uint8_t> inks;
  for (int glyph = 0; glyph < 256; ++glyph) {
    int ink = 0;
    for (int row = 0; row < 8; ++row) {
      for (int x = 0; x < 6; ++x) {
        const uint8_t colour = read.byte(font + GlyphCell(glyph) + row * 320 + x);
        if (colour != Paper) {
          ++ink;
          inks.insert(colour);
        }
      }
    }
    // Cells up to the space must be blank, and cells the texts use must have ink. An unused cell
    // above 20h may be either.
    if (glyph <= 0x20) {
      EXPECT_EQ(ink, 0) << "cell " << glyph << " is blank";
    } else if (usedBytes.count(uint8_t(glyph))) {
      EXPECT_GT(ink, 0) << "the texts use cell " << glyph;
    }
  }
  EXPECT_FALSE(inks.count(0)) << "glyph ink is never colour 0";
  EXPECT_LE(inks.size(), 2u) << "the glyphs use one ink and one accent";
  for (int band = 0; band < 5; ++band) {
    for (int row = 0; row < 8; ++row) {
      // 53 cells cover 318 pixels, so the last two columns of a row belong to no glyph.
      for (int x = 318; x < 320; ++x) EXPECT_EQ(read.byte(font + (band * 8 + row) * 320 + x), Paper);
    }
  }
  // The five bands end at 5 * 8 * 320 = 12800; paper fills the gap up to the pointer.
  for (uint32_t at = 12800; at < Pointer; ++at) EXPECT_EQ(read.byte(font + at), Paper) << "font block byte " << at;
  EXPECT_NE(read.byte(font + Pointer), 0) << "the pointer's hot spot is drawn";
  int drawn = 0;
  // Colour 0 counts as undrawn in the pointer's 100 bytes. The loose bounds reject a shape that is
  // almost empty or almost full.
  for (uint32_t i = 0; i < 100; ++i) drawn += read.byte(font + Pointer + i) != 0;
  EXPECT_GT(drawn, 10);
  EXPECT_LT(drawn, 90);
  for (uint32_t at = Pointer + 100; at < FontBlock; ++at) EXPECT_EQ(read.byte(font + at), 0);
}

}  // namespace

void ExpectValidImage(const ImageUnderTest& image) {
  const Reader read(image.bytes);
  const uint32_t zoneTable = image.zoneTableParagraph * 16u;
  const uint32_t picture = image.pictureParagraph * 16u;
  const uint32_t font = image.fontParagraph * 16u;
  // The table holds three runs of six words, 36 bytes: zone starts, PageTable offsets and
  // LinkTable offsets. The assertions leave this function at once, since the later checks build on
  // these positions.
  ASSERT_EQ(zoneTable + 36, image.bytes.size()) << "the ZoneTable ends the image";
  ASSERT_EQ(font + FontBlock, zoneTable) << "the ZoneTable follows the font block";
  ASSERT_EQ(picture + PictureBlock, font) << "the font block follows the picture";

  ASSERT_EQ(image.relocations.size(), 6u);
  // The relocated words are the six zone starts at the front of the table, for zone 5 the word at
  // zoneTable + 10.
  for (int zone = 0; zone < 6; ++zone) EXPECT_EQ(image.relocations[zone], zoneTable + 2 * zone);

  std::vector<Zone> zones(6);
  for (int number = 0; number < 6; ++number) {
    Zone& zone = zones[number];
    zone.start = read.word(zoneTable + 2 * number) * 16u;
    zone.pageTable = read.word(zoneTable + 12 + 2 * number);
    zone.linkTable = read.word(zoneTable + 24 + 2 * number);
  }
  EXPECT_EQ(zones[0].start, 0u) << "zone 0 opens the image";
  std::set<uint8_t> usedBytes;
  for (int number = 0; number < 6; ++number) {
    Zone& zone = zones[number];
    // No end is stored: a block runs to the start of the next one, and the last runs to the
    // picture.
    zone.end = number < 5 ? zones[number + 1].start : picture;
    ASSERT_LE(zone.start, zone.end) << "zone " << number;
    EXPECT_LE(zone.end - zone.start, 65536u) << "zone " << number;
    const uint32_t linkBytes = number == 0 ? 36 : 72;
    ASSERT_LT(zone.pageTable, zone.linkTable) << "zone " << number;
    // Rounds up to a whole paragraph: for zone 0 with its LinkTable at 100, 100 + 36 = 136 becomes
    // 144.
    EXPECT_EQ(zone.end - zone.start, (zone.linkTable + linkBytes + 15) / 16 * 16u)
        << "zone " << number << ": the LinkTable and its padding end the block";
    const int entries = (zone.linkTable - zone.pageTable) / 2;
    zone.pages = entries;
    // Zones 1 to 5 carry one more entry than they have pages, pointing at the end of the texts, so
    // three entries mean two pages. Zone 0 has no such entry.
    if (number > 0) {
      EXPECT_EQ(read.word(zone.start + zone.pageTable + 2 * (entries - 1)), zone.pageTable)
          << "zone " << number << " ends its PageTable with the end of its texts";
      zone.pages = entries - 1;
    }
    ASSERT_GE(zone.pages, 1) << "zone " << number;
    ExpectPages(read, number, zone, usedBytes);
  }
  ExpectLinks(read, zones);
  ExpectPicture(read, picture);
  ExpectFont(read, font, usedBytes);
}

}  // namespace content::testing
