/*
 * Hands the host a description of the software-mixing reader, whose entry runs on one static
 * instance.
 */
#include "common/program.h"
#include "content_image.h"
#include "kit/kit_devices.h"
#include "mixing_reader.h"

namespace {

reader::Reader theReader;

// The host takes an entry without arguments, so this wrapper supplies the reader; its zeroed state
// means zone 0, page 0.
uint8_t Entry() { return reader::MixingReaderMain(theReader); }

}  // namespace

int main(int argc, char** argv) {
  host::Program program;
  program.name = "magreader";
  program.usage =
      "Usage: magreader [options]\n"
      "The VELMOOR disk magazine, with its music mixed in software by the module kit.\n"
      "Run it in the folder that holds tombrel.mo5; choose the sound device in the dialog.";
  program.entry = Entry;
  program.image = {content::ContentImage, content::ContentImageSize};
  program.relocations = {content::ContentRelocations, content::ContentRelocationCount};
  program.installDevices = emu::InstallKitDevices;
  return host::runProgram(program, argc, argv);
}
