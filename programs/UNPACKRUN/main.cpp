/*
 * Runs the checking decoder as a console program under the shared host launcher, whose result
 * becomes the process status.
 */
#include "common/program.h"
#include "unpackrun.h"

namespace {

// At file scope because Entry, a plain function, takes no arguments.
rletool::UnpackRun theTool;

uint8_t Entry() { return rletool::UnpackRunMain(theTool); }

}  // namespace

int main(int argc, char** argv) {
  host::Program program;
  program.name = "UNPACKRUN";
  program.usage =
      "Usage: UNPACKRUN [options] in.RLE out\n"
      "Checks a file made by PACKRUN and writes the original it was packed from.\n"
      "Exit status 0 when the file was written, 1 otherwise.";
  program.options = host::OptionSet::Console;
  program.entry = Entry;
  program.frontEnds = host::ConsoleFrontEnds();
  return host::RunProgram(program, argc, argv);
}
