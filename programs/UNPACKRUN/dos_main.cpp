// UNPACKRUN.EXE: the checking decoder as a real-mode DOS program.
#include "unpackrun.h"

namespace {

rletool::UnpackRun theTool;

}  // namespace

int main() { return rletool::UnpackRunMain(theTool); }
