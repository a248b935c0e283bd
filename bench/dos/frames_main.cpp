// FRAMES.EXE: the reader's frame loop for ten seconds with TOMBREL.MO5 playing
// on the GUS at 220h as in the magazine, then the number of frames it made
// (frame_count.h).
#include <cstdint>

#include "frame_count.h"
#include "gus_player.h"
#include "page_display.h"
#include "print_number.h"
#include "program_flow.h"

namespace {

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
  uint32_t frames = dos_bench::CountFramesOfTenSeconds(theReader);
  gus::StopPlayer(thePlayer);
  gus::ReleaseModule(thePlayer);
  reader::ShutDown(theReader);
  dos_tools::PrintNumber(frames);
  return 0;
}
