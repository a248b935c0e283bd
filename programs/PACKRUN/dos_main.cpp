// PACKRUN.EXE: the tool as a real-mode DOS program.
#include "packrun.h"

namespace {

rletool::PackRun theTool;

}  // namespace

int main() { return rletool::PackRunMain(theTool); }
