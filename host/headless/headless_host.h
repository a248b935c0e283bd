#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/frame_recorder.h"
#include "common/front_end.h"
#include "common/options.h"
#include "emu/machine.h"

namespace host {

// No window and one thread: the foreground's waits advance virtual time, so
// the same input gives the same frames and the same sound, bit for bit.
class HeadlessHost : public FrontEnd {
 public:
  HeadlessHost(emu::Machine& machine, Console& console, const Options& options);

  std::string start() override;
  std::string finish() override;

  void consoleWrite(const char* bytes, size_t count) override { console_.write(bytes, count); }
  std::optional<uint8_t> readKey() override;
  void waitForRetrace(emu::Machine& machine) override;
  void spend(emu::Machine& machine, uint64_t ticks) override;
  void videoModeChanged(uint8_t mode) override;
  bool quitRequested() override { return recorder_.limitReached() || Console::interrupted(); }

 private:
  struct MouseState {
    int x, y;
    uint16_t buttons;
  };
  void applyMouse(uint32_t frame);
  void drainSound();

  emu::Machine& machine_;
  Console& console_;
  const Options& options_;
  std::map<uint32_t, MouseState> mouseScript_;
  FrameRecorder recorder_;
};

// Parses a mouse script: lines "FRAME X Y BUTTONS", '#' to end of line a
// comment. Returns an error text "line N: ..." or "".
std::string parseMouseScript(const std::string& text,
                             std::map<uint32_t, std::tuple<int, int, uint16_t>>& entries);

}  // namespace host
