/*
 * Runs the reader with the GUS player under the shared host launcher, on a machine fitted with the
 * one card it needs.
 */
#include "devices/device_table.h"
#include "gus_reader.h"
#include "reader_program.h"

namespace {

// Reader and player are at file scope because Entry takes no arguments.
reader::Reader theReader;
gus::GusPlayer thePlayer;

uint8_t Entry() { return reader::GusReaderMain(theReader, thePlayer); }

// The key is fixed, so this program offers no choice of card.
void InstallCard(emu::Machine& machine, emu::SoundDevices& devices) { emu::InstallDevices(machine, {"gus"}, devices); }

}  // namespace

int main(int argc, char** argv) {
  return host::RunProgram(
      reader_host::ReaderProgram("magreader-gus",
                                 "Usage: magreader-gus [options]\n"
                                 "The VELMOOR disk magazine, with its music on a Gravis UltraSound. Run it in the\n"
                                 "folder that holds tombrel.mo5; answer the base-port prompt with a digit.",
                                 Entry, InstallCard),
      argc, argv);
}
