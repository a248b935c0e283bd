// contentdump: shows what a built content image holds.
//
//   contentdump IMAGE                       zones, page counts and links
//   contentdump IMAGE --zone Z              the zone's pages (first lines) and links
//   contentdump IMAGE --zone Z --page P     the page's text
//       [--png OUT.png [--scale N]]         and the screen the reader shows for it
#include <cstdio>
#include <optional>
#include <string>

#include "code_page.h"
#include "image_view.h"
#include "input_file.h"
#include "png_writer.h"
#include "reader_page.h"
#include "utf8.h"

namespace {

using content::ImageView;
using namespace content::format;

// Zone and page are optional because 0 is a valid number for both and cannot stand for "not
// given".
struct Options {
  std::string image;
  std::optional<int> zone;
  std::optional<int> page;
  std::string png;
  int scale = 1;
};

// Accepts a whole number from 0 up. std::stoi stops at the first character that does not fit, so
// "12x" gives 12 with two characters used and is refused by the length check. Text without digits
// and numbers too big for int throw, and end as an empty result too.
std::optional<int> ParseCount(const char* text) {
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used == std::string(text).size() && value >= 0) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The image comes first, then pairs of name and value; a name without its value is refused. When
// an option is repeated, the last one counts.
bool ParseOptions(int argc, char** argv, Options& options) {
  if (argc < 2) return false;
  options.image = argv[1];
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    // Handled before the number is parsed, since its value is a path.
    if (name == "--png") {
      options.png = value;
      continue;
    }
    const auto number = ParseCount(value);
    if (!number) return false;
    if (name == "--zone") options.zone = *number;
    else if (name == "--page") options.page = *number;
    else if (name == "--scale" && *number >= 1 && *number <= 8) options.scale = *number;
    else return false;
  }
  // A page needs a zone and a PNG needs a page, so --png with just --zone ends in the usage text.
  return !(options.page && !options.zone) && (options.png.empty() || options.page);
}

// The text as UTF-8; bytes that stand for no character show as '?'.
std::string Decode(const std::vector<uint8_t>& text) {
  std::string out;
  for (uint8_t byte : text) {
    // Must come before the lookup: control bytes have no character there, so a line break would
    // print as '?'.
    if (byte == NewLineByte) {
      out += '\n';
      continue;
    }
    const char32_t character = content::CodePageCharacter(byte);
    out += character == 0 ? "?" : content::ToUtf8(std::u32string_view(&character, 1));
  }
  return out;
}

// An empty optional means the page's text has no end inside its block, which is reported
// differently from a page with an empty first line. Without a line break, find gives npos and
// substr keeps the whole text.
std::string FirstLine(const std::optional<std::vector<uint8_t>>& text) {
  if (!text) return "(does not end inside its block)";
  const std::string decoded = Decode(*text);
  const std::string line = decoded.substr(0, decoded.find('\n'));
  return line.empty() ? "(empty)" : line;
}

// The main menu's links name a zone, those of other zones a range of pages, so the two are read
// through different calls. In both, 0 marks a line without a link and is not printed.
void PrintLinks(const ImageView& image, int zone) {
  if (zone == MainMenuZone) {
    const auto links = image.zoneLinks();
    for (int line = 0; line < MenuLinkSlots; ++line) {
      if (links[line] != 0) std::printf("  line %2d opens zone %u\n", line, links[line]);
    }
    return;
  }
  const auto links = image.pageLinks(zone);
  for (int line = 0; line < MenuLinkSlots; ++line) {
    if (links[line].first != 0) std::printf("  line %2d opens pages %u-%u\n", line, links[line].first, links[line].last);
  }
}

void PrintSummary(const ImageView& image) {
  std::printf("image: %zu bytes; picture at %05Xh, font at %05Xh, ZoneTable at %05Xh\n", image.bytes().size(),
              image.pictureOffset(), image.fontOffset(), image.zoneTableOffset());
  int total = 0;
  for (int zone = 0; zone < ZoneCount; ++zone) {
    total += image.pageCount(zone);
    std::printf("zone %d: block at %05Xh, %u bytes, %d pages: %s\n", zone, image.zoneBlockOffset(zone),
                image.zoneBlockEnd(zone) - image.zoneBlockOffset(zone), image.pageCount(zone),
                FirstLine(image.pageText(zone, 0)).c_str());
    PrintLinks(image, zone);
  }
  std::printf("%d pages in all\n", total);
}

void PrintZone(const ImageView& image, int zone) {
  for (int page = 0; page < image.pageCount(zone); ++page) {
    std::printf("page %3d: %s\n", page, FirstLine(image.pageText(zone, page)).c_str());
  }
  PrintLinks(image, zone);
}

}  // namespace

// Returns 2 for a wrong command line, 1 when the image, zone, page or PNG output fails, and 0
// otherwise.
int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: contentdump IMAGE [--zone Z [--page P [--png OUT.png [--scale N]]]]\n");
    return 2;
  }
  std::string file;
  if (std::string problem = files::ReadWholeFile(options.image, file); !problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", options.image.c_str(), problem.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes(file.begin(), file.end());
  std::string error;
  // On failure the result is empty and error holds the reason; nothing has been printed to stdout
  // by then.
  const auto image = ImageView::open(std::move(bytes), error);
  if (!image) {
    std::fprintf(stderr, "%s: %s\n", options.image.c_str(), error.c_str());
    return 1;
  }
  if (!options.zone) {
    PrintSummary(*image);
    return 0;
  }
  const int zone = *options.zone;
  // Checked before the zone number reaches the view. Negative numbers were already refused by
  // ParseCount.
  if (zone >= ZoneCount) {
    std::fprintf(stderr, "%s: there are zones 0-5 only\n", options.image.c_str());
    return 1;
  }
  if (!options.page) {
    PrintZone(*image, zone);
    return 0;
  }
  // The page number has no range check of its own: a missing page and a text that does not end
  // both give an empty result, and the message covers the two.
  const auto text = image->pageText(zone, *options.page);
  if (!text) {
    std::fprintf(stderr, "%s: zone %d has no page %d that ends inside its block\n", options.image.c_str(), zone,
                 *options.page);
    return 1;
  }
  // Printed before rendering, so the text still appears when the picture cannot be made.
  std::printf("%s\n", Decode(*text).c_str());
  if (options.png.empty()) return 0;
  const auto shown = content::RenderReaderPage(*image, zone, *options.page);
  if (!shown) {
    std::fprintf(stderr, "%s: the image is too big for the reader's memory\n", options.image.c_str());
    return 1;
  }
  // The screen holds palette indices, one byte per pixel, so the image's own palette goes along to
  // give them colours.
  if (!content::WriteIndexedPng(options.png, ScreenWidth, ScreenHeight, shown->screen, image->palette(),
                                options.scale, error)) {
    std::fprintf(stderr, "contentdump: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
