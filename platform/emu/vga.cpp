/*
 * Answers the palette and status ports. Palette reads and writes each have an index of their own
 * into one array of colour components, set through an index port and moved on by each data access.
 * A status read outside a retrace calls waitForRetrace_ and then reports the retrace; the next
 * status read reports its end.
 */
#include "vga.h"

namespace emu {

namespace {
constexpr uint16_t DacReadIndex = 0x3C7 - Vga::FirstPort;
constexpr uint16_t DacWriteIndex = 0x3C8 - Vga::FirstPort;
constexpr uint16_t DacData = 0x3C9 - Vga::FirstPort;
constexpr uint16_t InputStatus1 = 0x3DA - Vga::FirstPort;
constexpr uint8_t VerticalRetrace = 0x08;
constexpr uint8_t DisplayDisabled = 0x01;
}  // namespace

void Vga::reset() {
  writeIndex_ = readIndex_ = 0;
  inRetrace_ = false;
  setDefaultPalette();
}

// Mode 13h's first 16 colours as the BIOS sets them, then a grey ramp; the
// rest black. Programs that care load their own palette.
void Vga::setDefaultPalette() {
  static constexpr uint8_t ega[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  palette_.fill(0);
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) palette_[i * 3 + c] = ega[i][c];
  // Integer steps up to full brightness: i = 7 gives 441 / 15 = 29, and i = 15 gives 63.
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) palette_[(16 + i) * 3 + c] = uint8_t(i * 63 / 15);
}

uint8_t Vga::in8(uint16_t offset) {
  switch (offset) {
    case DacData: {
      uint8_t value = palette_[readIndex_];
      readIndex_ = uint16_t((readIndex_ + 1) % 768);
      return value;
    }
    case InputStatus1:
      // A program that waits for the retrace bit to fall and then to rise, just after a retrace
      // was reported, reads 0 and then waits once, so its loop runs once a retrace.
      if (!inRetrace_) {
        waitForRetrace_();
        inRetrace_ = true;
        return VerticalRetrace | DisplayDisabled;
      }
      inRetrace_ = false;  // the retrace is over by the next look
      return 0;
    default:
      return 0xFF;
  }
}

void Vga::out8(uint16_t offset, uint8_t value) {
  switch (offset) {
    case DacReadIndex:
      readIndex_ = uint16_t(value * 3);
      break;
    case DacWriteIndex:
      // The highest entry, 255, starts at 765 and ends at 767, the last element; the data port
      // then goes on at entry 0.
      writeIndex_ = uint16_t(value * 3);
      break;
    case DacData:
      palette_[writeIndex_] = value & 0x3F;
      writeIndex_ = uint16_t((writeIndex_ + 1) % 768);
      break;
    default:
      break;
  }
}

}  // namespace emu
