// FRAMES.EXE: the reader's frame loop on the main menu for 182 BIOS ticks
// (ten seconds), then the number of frames it made. At 700 the loop keeps up
// with the 70 Hz retrace; fewer, and the machine is too slow for it.
#include <cstdint>

#include "page_display.h"
#include "pc/pc.h"
#include "print_number.h"
#include "program_flow.h"

namespace {

constexpr uint32_t TicksToRun = 182;

uint32_t BiosTicks() { return pc::ReadWord(0x40, 0x6C) | uint32_t(pc::ReadWord(0x40, 0x6E)) << 16; }

reader::Reader theReader;

}  // namespace

int main() {
  uint8_t status = 0;
  if (!reader::StartUp(theReader, status)) return 1;
  pc::bios::SetVideoMode(0x13);
  reader::SetupMouse();
  reader::LoadPalette(theReader);
  uint32_t first = BiosTicks();
  while (BiosTicks() == first) {
  }
  uint32_t start = BiosTicks();
  uint32_t frames = 0;
  while (BiosTicks() - start < TicksToRun) {
    reader::ComposeFrame(theReader);
    ++frames;
  }
  reader::ShutDown(theReader);
  dos_tools::PrintNumber(frames);
  return 0;
}
