/*
 * Captures the X root window by running xwd and decoding its dump in memory. The whole output is
 * read first, then the header is checked, and each pixel becomes 0xRRGGBB through the colour masks
 * the header carries. Failures come back as text before shot is touched.
 */
#include "xwd_image.h"

#include <cstdio>
#include <memory>

namespace host_test {

namespace {

uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Only the one shifted field per mask that a TrueColor visual uses.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
  // An empty mask has no lowest set bit for the loop below to stop at.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  return (pixel & mask) >> shift;
}

}  // namespace

std::string TakeScreenshot(Screenshot& shot) {
  // popen starts a shell, so a missing xwd still yields a pipe and is noticed below by its short
  // output.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("xwd -root -silent", "r"), pclose);
  if (!pipe) return "cannot run xwd";
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  if (bytes.size() < 100) return "xwd wrote nothing";
  uint32_t headerSize = BigEndian32(bytes, 0), format = BigEndian32(bytes, 8);
  uint32_t width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
  uint32_t byteOrder = BigEndian32(bytes, 28), bitsPerPixel = BigEndian32(bytes, 44);
  uint32_t bytesPerLine = BigEndian32(bytes, 48);
  uint32_t red = BigEndian32(bytes, 56), green = BigEndian32(bytes, 60), blue = BigEndian32(bytes, 64);
  uint32_t colours = BigEndian32(bytes, 76);
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return "unexpected xwd format";
  size_t pixelBytes = bitsPerPixel / 8;
  // The colour map, 12 bytes an entry, sits between header and pixels.
  size_t data = headerSize + size_t(colours) * 12;
  if (bytes.size() < data + size_t(bytesPerLine) * height) return "xwd output too short";
  shot.width = int(width);
  shot.height = int(height);
  shot.pixels.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // Rows are stepped by bytesPerLine, since they may be padded beyond width * pixelBytes.
      const uint8_t* p = &bytes[data + y * bytesPerLine + x * pixelBytes];
      uint32_t pixel = 0;
      // Order 0 puts the low byte first: 11 22 33 reads as 0x332211, otherwise as 0x112233.
      for (size_t i = 0; i < pixelBytes; ++i)
        pixel |= uint32_t(p[byteOrder == 0 ? i : pixelBytes - 1 - i]) << (8 * i);
      shot.pixels[size_t(y) * width + x] = Channel(pixel, red) << 16 | Channel(pixel, green) << 8 | Channel(pixel, blue);
    }
  return {};
}

}  // namespace host_test
