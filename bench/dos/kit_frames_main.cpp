// KITFRAME.EXE: the reader's frame loop for twice ten seconds while the module
// kit plays tombrel.mo5 (its own mixer, the device and rate answered in the
// dialog, keys from standard input), then the number of frames it made in
// each (frame_count.h). The second holds steady: DOSBox's automatic cycles
// are still rising in the first seconds.
#include <cstdint>

#include "frame_count.h"
#include "kit_binding.h"
#include "page_display.h"
#include "print_number.h"
#include "program_flow.h"

namespace {

reader::Reader theReader;

}  // namespace

int main() {
  uint8_t status = 0;
  if (!reader::StartUp(theReader, status)) return 1;
  KitSetupDialog();
  KitInitDevice();
  KitLoadModule("tombrel.mo5");
  KitStart();
  pc::bios::SetVideoMode(0x13);
  reader::SetupMouse();
  reader::LoadPalette(theReader);
  uint32_t first = dos_bench::CountFramesOfTenSeconds(theReader);
  uint32_t second = dos_bench::CountFramesOfTenSeconds(theReader);
  KitStop();
  KitRelease();
  reader::ShutDown(theReader);
  dos_tools::PrintNumber(first);
  dos_tools::PrintNumber(second);
  return 0;
}
