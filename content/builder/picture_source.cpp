/*
 * Turns a PNG file into the pixels and palette of a Picture, or logs one error and returns
 * nothing. The file is loaded into memory whole, and libpng reads it from there through a stdio
 * stream into a PngContents. Pixels are decoded only when size, depth and colour type all fit, so
 * an empty pixel array after a successful read marks a picture of the wrong format. The palette
 * size and the text panel are checked after that, and the palette is scaled last.
 */
#include "picture_source.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "image_format.h"
#include "input_file.h"

namespace content {
namespace {

using namespace content::format;

struct PngContents {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  int paletteColours = 0;
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels;
  std::vector<png_bytep> rows;
  // Filled by OnPngError; a longer libpng message is cut to 255 characters and the terminating
  // zero.
  char error[256] = {};
};

// libpng requires that an error handler does not return. The error pointer is the PngContents
// given to png_create_read_struct, so the message is stored there before the jump back to the
// setjmp in ReadPng.
void OnPngError(png_structp png, png_const_charp message) {
  auto* contents = static_cast<PngContents*>(png_get_error_ptr(png));
  std::snprintf(contents->error, sizeof contents->error, "%s", message);
  png_longjmp(png, 1);
}

// Being empty, it keeps warnings off stderr, where libpng's default handler prints them; a warning
// does not stop the read.
void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports failures by longjmp; nothing in this frame needs destroying,
// and everything that outlives a failure lives in `contents`.
bool ReadPng(std::FILE* file, PngContents& contents) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &contents, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_get_IHDR(png, info, &contents.width, &contents.height, &contents.bitDepth, &contents.colourType,
               nullptr, nullptr, nullptr);
  png_colorp palette = nullptr;
  // The palette pointer refers to memory owned by `info`, so the colours are copied out before
  // png_destroy_read_struct releases it.
  if (png_get_PLTE(png, info, &palette, &contents.paletteColours) == PNG_INFO_PLTE) {
    contents.palette.assign(palette, palette + contents.paletteColours);
  }
  const bool wanted = contents.width == png_uint_32(ScreenWidth) && contents.height == png_uint_32(ScreenHeight) &&
                      contents.bitDepth == 8 && contents.colourType == PNG_COLOR_TYPE_PALETTE;
  if (wanted) {
    contents.pixels.resize(PictureBytes);
    contents.rows.resize(ScreenHeight);
    // At 8 bits per indexed pixel a row takes ScreenWidth bytes, so libpng writes straight into
    // one continuous block: row 2 starts at byte 2 * 320 = 640.
    for (int y = 0; y < ScreenHeight; ++y) contents.rows[y] = contents.pixels.data() + y * ScreenWidth;
    png_read_image(png, contents.rows.data());
    // Reads on to the end chunk, so a file cut short after its pixel data fails as well.
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::string DescribeFormat(const PngContents& contents) {
  std::string kind = contents.colourType == PNG_COLOR_TYPE_PALETTE ? "indexed" : "not indexed";
  return std::to_string(contents.width) + "x" + std::to_string(contents.height) + ", " + kind + ", " +
         std::to_string(contents.bitDepth) + " bits per pixel";
}

}  // namespace

std::optional<Picture> ReadPictureSource(const std::filesystem::path& path,
                                         const std::string& displayName, DiagnosticLog& log) {
  const SourceLocation fileStart{displayName, 1, 1};
  std::string bytes;
  if (std::string problem = files::ReadWholeFile(path, bytes); !problem.empty()) {
    log.error(fileStart, "cannot open the picture: " + problem);
    return std::nullopt;
  }
  // The stream reads from the buffer of `bytes` without owning it. `bytes` is declared first and
  // so is destroyed after the stream is closed.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fmemopen(bytes.data(), bytes.size(), "rb"), std::fclose);
  if (!file) {
    log.error(fileStart, "cannot open the picture");
    return std::nullopt;
  }
  PngContents contents;
  if (!ReadPng(file.get(), contents)) {
    log.error(fileStart, std::string("not a readable PNG picture: ") + contents.error);
    return std::nullopt;
  }
  if (contents.pixels.empty()) {
    log.error(fileStart, "the picture is " + DescribeFormat(contents) +
                             "; it must be 320x200 with 256 colours (8-bit indexed)");
    return std::nullopt;
  }
  // An 8-bit indexed PNG may carry fewer than 256 palette entries, so the format check alone does
  // not settle this.
  if (contents.paletteColours != PaletteColours) {
    log.error(fileStart, "the palette has " + std::to_string(contents.paletteColours) +
                             " colours; the picture must have 256");
    return std::nullopt;
  }
  // The reader draws nothing of the panel; only the panel colour makes the
  // unrevealed rows of a page match the revealed background.
  for (int y = PanelTop; y <= PanelBottom; ++y) {
    for (int x = PanelLeft; x <= PanelRight; ++x) {
      const uint8_t colour = contents.pixels[y * ScreenWidth + x];
      if (colour != PanelColour) {
        log.error({displayName, y + 1, x + 1},
                  "text panel pixel (x " + std::to_string(x) + ", y " + std::to_string(y) + ") is colour " +
                      std::to_string(colour) + "; the panel (x 1-288, y 1-139) must be all colour 127");
        return std::nullopt;
      }
    }
  }
  Picture picture{std::move(contents.pixels), {}};
  // Dropping the low two bits maps 0-255 onto 0-63: 255 becomes 63, and 3 becomes 0. The 256
  // colours give 768 bytes.
  for (const png_color& colour : contents.palette) {
    // The DAC takes 6 bits per component.
    picture.palette.push_back(colour.red >> 2);
    picture.palette.push_back(colour.green >> 2);
    picture.palette.push_back(colour.blue >> 2);
  }
  return picture;
}

}  // namespace content
