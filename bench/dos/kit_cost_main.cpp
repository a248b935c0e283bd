// KITCOST.EXE: the module kit with its own mixer, the timer interrupt raised
// by INT 8 one call after the other, for bench/kit-handler-instructions to
// count each call's instructions and 386 clocks on an emulated processor.
// The counter answers the dialog and the DOS calls, and ends the run.
#include "kit_core/module_kit.h"
#include "kit_core/own_mixer.h"

namespace {

vmk::ModuleKit kit(vmk::OwnMixer);

}  // namespace

int main() {
  kit.setupDialog();
  kit.initDevice();
  if (kit.loadModule("TOMBREL.MO5")) return 1;
  kit.start();
  for (;;) asm volatile("int $8");
}
