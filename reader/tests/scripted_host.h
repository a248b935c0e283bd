// A host for reader tests: keys from a string, console into a string, and a
// per-frame hook that sees each composed frame and sets the mouse.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "emu/machine.h"

namespace reader_test {

class ScriptedHost : public emu::Host {
 public:
  using Screen = std::vector<uint8_t>;
  // Called when the display shows the image that pass `pass` composed. By then
  // pass + 1 has read the mouse, so what the hook does to it counts from
  // pass + 2 on.
  using FrameHook = std::function<void(uint32_t pass, const Screen& screen)>;

  explicit ScriptedHost(emu::Machine& machine) : machine_(machine) { machine.setHost(this); }
  ~ScriptedHost() override { machine_.setHost(nullptr); }

  std::string console;
  std::deque<uint8_t> keys;
  FrameHook onFrame;
  uint32_t maxFrames = 5000;
  uint32_t passes = 0;
  std::vector<uint8_t> modeChanges;

  void consoleWrite(const char* bytes, size_t count) override { console.append(bytes, count); }
  std::optional<uint8_t> readKey() override {
    if (keys.empty()) return std::nullopt;
    uint8_t key = keys.front();
    keys.pop_front();
    return key;
  }
  void waitForRetrace(emu::Machine& machine) override;
  void spend(emu::Machine& machine, uint64_t ticks) override { machine.advanceBy(ticks); }
  void videoModeChanged(uint8_t mode) override;
  bool quitRequested() override { return quit_; }

  void setMouse(int x, int y, uint16_t buttons) {
    machine_.mouse().hostMoved(x, y);
    machine_.mouse().hostButtons(buttons);
  }
  void quit() { quit_ = true; }

 private:
  void frameShown(uint32_t pass);

  emu::Machine& machine_;
  bool quit_ = false;
};

}  // namespace reader_test
