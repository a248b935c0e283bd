/*
 * Describes the demo to the host, with the graphics front ends, and returns RunProgram's result as
 * the exit status.
 */
#include "common/program.h"
#include "pc_demo.h"

int main(int argc, char** argv) {
  host::Program program;
  program.name = "pcdemo";
  program.usage = "Usage: pcdemo [options]\nThe emulated PC's own test card: a moving pattern, the mouse pointer and a 1000 Hz timer.";
  program.entry = demo::DemoMain;
  program.frontEnds = host::GraphicsFrontEnds();
  return host::RunProgram(program, argc, argv);
}
