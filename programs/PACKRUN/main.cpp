/*
 * Runs the packer as a console program under the shared host launcher, whose result becomes the
 * process status.
 */
#include "common/program.h"
#include "packrun.h"

namespace {

// At file scope because Entry, a plain function, takes no arguments.
rletool::PackRun theTool;

uint8_t Entry() { return rletool::PackRunMain(theTool); }

}  // namespace

int main(int argc, char** argv) {
  host::Program program;
  program.name = "PACKRUN";
  program.usage =
      "Usage: PACKRUN [options] fname.ext\n"
      "Packs a file of up to 65535 bytes with a run-length code into fname.RLE beside it.\n"
      "Exit status 0 when the file was written, 1 otherwise.";
  program.options = host::OptionSet::Console;
  program.entry = Entry;
  program.frontEnds = host::ConsoleFrontEnds();
  return host::RunProgram(program, argc, argv);
}
