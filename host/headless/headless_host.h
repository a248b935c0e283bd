#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/console_host.h"
#include "common/options.h"
#include "emu/machine.h"
#include "recorder/frame_recorder.h"

namespace host {

// No window and one thread: the foreground's waits advance virtual time, so
// the same input gives the same frames and the same sound, bit for bit.
class HeadlessHost : public ConsoleHost {
 public:
  HeadlessHost(emu::Machine& machine, Console& console, const Options& options);

  std::string start() override;
  std::string finish() override;

  void waitForRetrace(emu::Machine& machine) override;
  void spend(emu::Machine& machine, uint64_t ticks) override;
  void videoModeChanged(uint8_t mode) override;
  bool quitRequested() override { return recorder_.limitReached() || ConsoleHost::quitRequested(); }

 private:
  struct MouseState {
    int x, y;
    uint16_t buttons;
  };
  void applyMouse(uint32_t frame);

  const Options& options_;
  std::map<uint32_t, MouseState> mouseScript_;
  FrameRecorder recorder_;
};

// The headless entry of the table of front ends: taken with --headless.
const FrontEndKind& HeadlessFrontEnd();

// Parses a mouse script: lines "FRAME X Y BUTTONS", '#' to end of line a
// comment. Returns an error text "line N: ..." or "".
std::string ParseMouseScript(const std::string& text,
                             std::map<uint32_t, std::tuple<int, int, uint16_t>>& entries);

}  // namespace host
