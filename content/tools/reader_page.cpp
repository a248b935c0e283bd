/*
 * Runs the reader's own page drawing on a private emulated PC and hands back the finished buffers.
 * The image is loaded at a fixed segment, its zone table is relocated in place, and two 64 KB
 * buffers follow it in memory. The back buffer must hold the picture before the reveal steps run,
 * and both results are copied out while the machine still exists.
 */
#include "reader_page.h"

#include "emu/machine.h"
#include "page_display.h"
#include "pc/pc.h"

namespace content {

namespace {

using namespace content::format;

// Where the program loader would put the image, then the reader's buffers.
constexpr uint16_t ImageSegment = 0x1000;
constexpr uint32_t BufferBytes = 0x10000;

// Rounds up, so that a buffer placed after the bytes cannot overlap their tail: with 16-byte
// paragraphs, 17 bytes take 2.
uint16_t Paragraphs(uint32_t bytes) { return uint16_t((bytes + ParagraphBytes - 1) / ParagraphBytes); }

std::vector<uint8_t> Copied(emu::Machine& machine, uint16_t segment, uint32_t count) {
  std::vector<uint8_t> bytes(count);
  machine.memory().load(emu::Memory::linear(segment, 0), bytes.data(), count);
  return bytes;
}

}  // namespace

std::optional<ReaderPage> RenderReaderPage(const ImageView& image, int zone, int page) {
  const std::span<const uint8_t> bytes = image.bytes();
  const uint32_t imageStart = emu::Memory::linear(ImageSegment, 0);
  if (imageStart + bytes.size() + 2 * BufferBytes > emu::Memory::Size || !image.pageText(zone, page))
    return std::nullopt;

  emu::Machine machine;
  emu::BindScope bind(machine);
  machine.memory().store(imageStart, bytes.data(), uint32_t(bytes.size()));
  // The block words count paragraphs from the image's start; the program
  // loader relocates them to segments.
  const uint32_t zoneTable = imageStart + image.zoneTableOffset();
  for (int block = 0; block < ZoneCount; ++block) {
    const uint32_t word = zoneTable + ZoneTableBlockWords + 2 * block;
    // The machine's copy is changed, not the caller's image; a stored 0x0020 becomes segment
    // 0x1020.
    machine.memory().write16(word, uint16_t(ImageSegment + machine.memory().read16(word)));
  }

  reader::Reader reader{};
  reader.content = {uint16_t(ImageSegment + image.zoneTableOffset() / ParagraphBytes),
                    uint16_t(ImageSegment + image.pictureOffset() / ParagraphBytes),
                    uint16_t(ImageSegment + image.fontOffset() / ParagraphBytes)};
  reader.PageBuffer = uint16_t(ImageSegment + Paragraphs(uint32_t(bytes.size())));
  reader.BackBuffer = uint16_t(reader.PageBuffer + BufferBytes / ParagraphBytes);
  reader.state.Zone = uint16_t(zone);
  reader.state.Page = uint16_t(page);
  // The count is in 4-byte units, hence the division.
  pc::Copy32(reader.BackBuffer, 0, reader.content.picture, 0, uint16_t(PictureBytes / 4));
  for (int step = 0; step < RevealSteps; ++step) reader::RevealPage(reader);
  return ReaderPage{Copied(machine, reader.PageBuffer, PictureBytes), Copied(machine, reader.BackBuffer, PictureBytes)};
}

}  // namespace content
