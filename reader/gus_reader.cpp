#include "gus_reader.h"

#include "page_display.h"
#include "pc/pc.h"
#include "program_flow.h"

namespace reader {

namespace {

// A digit d answers 2d0h. Nothing answers when the user asked the program to
// end instead (the window closed, the input gone).
bool AskBasePort(uint16_t& basePort) {
  pc::dos::PrintString("\n\rChoose GRAVIS base port: 2?0\n\r$");
  for (;;) {
    uint8_t key = pc::dos::ReadKey();
    if (key >= '0' && key <= '9') {
      basePort = uint16_t(0x200 + 0x10 * (key - '0'));
      return true;
    }
    if (pc::QuitRequested()) return false;
  }
}

}  // namespace

uint8_t GusReaderMain(Reader& reader, gus::GusPlayer& player) {
  reader.CheckFlags = AllChecks;
  reader.RequiredMemory = RequiredParagraphs;
  uint8_t status = 0;
  if (!StartUp(reader, status)) return status;

  if (!AskBasePort(player.card.BasePort)) {
    // Nothing of the music is set up yet, so there is nothing to stop.
    ShutDown(reader);
    return 0;
  }
  gus::GusInit(player);
  gus::ResetSong(player);
  gus::LoadModule(player, "tombrel.mo5");
  SetupMouse();
  pc::bios::SetVideoMode(0x13);
  // The mode change has reset the driver's ranges; viewing needs the reader's.
  SetupMouse();
  LoadPalette(reader);
  gus::StartPlayer(player);

  ViewingLoop(reader);

  gus::StopPlayer(player);
  gus::ReleaseModule(player);
  ShutDown(reader);
  return 0;
}

}  // namespace reader
