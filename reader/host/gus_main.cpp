/*
 * Builds the UltraSound reader's program description and hands it to the host, whose result
 * becomes the exit status.
 */
#include "common/program.h"
#include "content_image.h"
#include "devices/gus_install.h"
#include "gus_reader.h"

namespace {

// Static storage starts this zeroed, so Zone, Page and RevealCounter are 0 and the first frame
// renders the main menu.
reader::Reader theReader;
gus::GusPlayer thePlayer;

uint8_t Entry() { return reader::GusReaderMain(theReader, thePlayer); }

}  // namespace

int main(int argc, char** argv) {
  host::Program program;
  program.name = "magreader-gus";
  program.usage =
      "Usage: magreader-gus [options]\n"
      "The VELMOOR disk magazine, with its music on a Gravis UltraSound. Run it in the\n"
      "folder that holds tombrel.mo5; answer the base-port prompt with a digit.";
  program.entry = Entry;
  program.image = {content::ContentImage, content::ContentImageSize};
  program.relocations = {content::ContentRelocations, content::ContentRelocationCount};
  program.installDevices = emu::InstallGusCard;
  return host::runProgram(program, argc, argv);
}
