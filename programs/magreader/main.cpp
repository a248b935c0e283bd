#include "kit/kit_devices.h"
#include "mixing_reader.h"
#include "reader_program.h"

namespace {

reader::Reader theReader;

uint8_t Entry() { return reader::MixingReaderMain(theReader); }

}  // namespace

int main(int argc, char** argv) {
  return host::runProgram(
      reader_host::ReaderProgram("magreader",
                                 "Usage: magreader [options]\n"
                                 "The VELMOOR disk magazine, with its music mixed in software by the module kit.\n"
                                 "Run it in the folder that holds tombrel.mo5; choose the sound device in the dialog.",
                                 Entry, emu::InstallKitDevices),
      argc, argv);
}
