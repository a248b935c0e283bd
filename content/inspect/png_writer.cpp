/*
 * Scales an indexed picture up, widens its palette to 8 bits and hands both to libpng through a
 * file helper. One PngOutput carries the data, the row pointers and the error text, so the caller
 * can still read the message after libpng has jumped out of the write. Callers get true, or false
 * with `error` set.
 */
#include "png_writer.h"

#include <png.h>

#include "output_file.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace content {
namespace {

struct PngOutput {
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels;
  std::vector<png_bytep> rows;
  int width = 0;
  int height = 0;
  char error[256] = {};
};

// libpng requires that an error handler never returns. The message is copied first, cut to 255
// characters, because the jump abandons the code that raised it.
void OnPngError(png_structp png, png_const_charp message) {
  auto* output = static_cast<PngOutput*>(png_get_error_ptr(png));
  std::snprintf(output->error, sizeof output->error, "%s", message);
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports failures by longjmp; everything that outlives one lives in `output`.
bool WritePng(std::FILE* file, PngOutput& output) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Errors from the calls below land here. `png` and `info` are set before this point and not
  // changed until the write ends, so both are still valid for the cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(output.width), png_uint_32(output.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, output.palette.data(), int(output.palette.size()));
  png_write_info(png, info);
  png_write_image(png, output.rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Repeating the top bits at the bottom spreads 0-63 over the full range: 63 becomes 255 and 32
// becomes 130, where a plain shift would stop at 252.
uint8_t EightBits(uint8_t dacValue) { return uint8_t(dacValue << 2 | dacValue >> 4); }

}  // namespace

bool WriteIndexedPng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> pixels,
                     std::span<const uint8_t> palette, int scale, std::string& error) {
  PngOutput output;
  output.width = width * scale;
  output.height = height * scale;
  for (size_t i = 0; i + 2 < palette.size(); i += 3) {
    output.palette.push_back({EightBits(palette[i]), EightBits(palette[i + 1]), EightBits(palette[i + 2])});
  }
  output.pixels.resize(size_t(output.width) * output.height);
  for (int y = 0; y < output.height; ++y) {
    for (int x = 0; x < output.width; ++x) {
      output.pixels[size_t(y) * output.width + x] = pixels[size_t(y / scale) * width + x / scale];
    }
  }
  // The rows point into `pixels`, so it must not be resized after this.
  for (int y = 0; y < output.height; ++y) output.rows.push_back(output.pixels.data() + size_t(y) * output.width);
  std::string failure = files::WriteAtomically(path, [&](std::FILE* file) { return WritePng(file, output); });
  if (!failure.empty()) {
    error = failure + (output.error[0] ? std::string(": ") + output.error : std::string());
    return false;
  }
  return true;
}

}  // namespace content
