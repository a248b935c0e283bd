/*
 * Advances the emulated machine from retrace to retrace and hands composed frames to onFrame, one
 * retrace after their pass.
 */
#include "scripted_host.h"

namespace reader_test {

void ScriptedHost::waitForRetrace(emu::Machine& machine) {
  machine.advanceTo(machine.nextRetraceTime());
  machine.retraceReached();
  if (machine.videoMode() != 0x13) return;
  // At retrace n the display picks up what pass n - 1 copied to the screen.
  uint32_t retrace = machine.retraceCount();
  if (retrace >= 2) frameShown(retrace - 1);
  if (retrace >= maxFrames) quit_ = true;
}

void ScriptedHost::videoModeChanged(uint8_t mode) {
  modeChanges.push_back(mode);
  // The last pass has no later retrace to show it, so it is shown as mode 13h is left, unless
  // passes says it already was.
  if (mode != 0x13 && machine_.videoMode() == 0x13 && machine_.retraceCount() > passes)
    frameShown(machine_.retraceCount());
}

void ScriptedHost::frameShown(uint32_t pass) {
  passes = pass;
  if (!onFrame) return;
  const uint8_t* screen = machine_.memory().view(emu::Machine::ScreenAddress, emu::Machine::ScreenBytes);
  onFrame(pass, Screen(screen, screen + emu::Machine::ScreenBytes));
}

}  // namespace reader_test
