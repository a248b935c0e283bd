// FRAMES.EXE: the reader's frame loop on the main menu for 182 BIOS ticks
// (ten seconds), with TOMBREL.MO5 playing on the GUS at 220h as in the
// magazine, then the number of frames it made. At 700 the loop keeps up with
// the 70 Hz retrace; fewer, and the machine is too slow for it.
#include <cstdint>

#include "gus_player.h"
#include "page_display.h"
#include "pc/pc.h"
#include "print_number.h"
#include "program_flow.h"

namespace {

constexpr uint32_t TicksToRun = 182;

uint32_t BiosTicks() { return pc::ReadWord(0x40, 0x6C) | uint32_t(pc::ReadWord(0x40, 0x6E)) << 16; }

reader::Reader theReader;
gus::GusPlayer thePlayer;

}  // namespace

int main() {
  uint8_t status = 0;
  if (!reader::StartUp(theReader, status)) return 1;
  thePlayer.card.BasePort = 0x220;
  gus::GusInit(thePlayer);
  gus::ResetSong(thePlayer);
  gus::LoadModule(thePlayer, "tombrel.mo5");
  pc::bios::SetVideoMode(0x13);
  reader::SetupMouse();
  reader::LoadPalette(theReader);
  gus::StartPlayer(thePlayer);
  uint32_t first = BiosTicks();
  while (BiosTicks() == first) {
  }
  uint32_t start = BiosTicks();
  uint32_t frames = 0;
  while (BiosTicks() - start < TicksToRun) {
    reader::ComposeFrame(theReader);
    ++frames;
  }
  gus::StopPlayer(thePlayer);
  gus::ReleaseModule(thePlayer);
  reader::ShutDown(theReader);
  dos_tools::PrintNumber(frames);
  return 0;
}
