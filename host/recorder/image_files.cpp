/*
 * Converts between 32-bit pixels and PNG files. Writing goes row by row through libpng into a
 * stream that WriteAtomically opens, so a failed image leaves the old file in place. Reading uses
 * libpng's simplified interface, which converts the file's format to the one asked for.
 */
#include "image_files.h"

#include <png.h>

#include "output_file.h"

#include <cstdio>

namespace host {

namespace {

bool WritePngTo(std::FILE* file, const uint32_t* pixels, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<uint8_t> row(size_t(width) * 3);
  // libpng reports an error by jumping back here. The row buffer is made before this point, so it
  // is still whole after the jump and is freed on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
      // 0xFF102030 is stored as the bytes 10, 20, 30 (hex); the top byte is dropped.
      row[size_t(x) * 3] = uint8_t(p >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height) {
  return files::WriteAtomically(path, [&](std::FILE* file) { return WritePngTo(file, pixels, width, height); })
      .empty();
}

bool ReadPng(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  width = int(image.width);
  height = int(image.height);
  pixels.assign(size_t(width) * size_t(height), 0);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  // Alpha is overwritten, not blended: 0x80112233 becomes 0xFF112233.
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  return true;
}

}  // namespace host
