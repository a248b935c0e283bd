#include "mixing_reader.h"

#include "kit_binding.h"
#include "page_display.h"
#include "pc/pc.h"
#include "program_flow.h"

namespace reader {

namespace {

constexpr uint16_t PicMask = 0x21;
// Lines 2, 3, 4 and 6 closed while the magazine is shown; the timer, the
// keyboard and the Sound Blaster lines 5 and 7 stay open.
constexpr uint8_t ViewingMask = 0x5C;

}  // namespace

uint8_t MixingReaderMain(Reader& reader) {
  reader.CheckFlags = AllChecks;
  reader.RequiredMemory = RequiredParagraphs;
  uint8_t status = 0;
  if (!StartUp(reader, status)) return status;

  KitSetupDialog();
  // Asked to end in the dialog: nothing of the music is set up yet.
  if (pc::QuitRequested()) {
    ShutDown(reader);
    return 0;
  }
  KitInitDevice();
  KitLoadModule("tombrel.mo5");
  KitStart();
  uint8_t savedMask = pc::In8(PicMask);
  pc::Out8(PicMask, ViewingMask);
  pc::bios::SetVideoMode(0x13);
  SetupMouse();
  LoadPalette(reader);

  ViewingLoop(reader);

  pc::Out8(PicMask, savedMask);
  KitStop();
  KitRelease();
  ShutDown(reader);
  return 0;
}

}  // namespace reader
