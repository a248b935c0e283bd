#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace emu {

class Machine;

// What the emulated PC needs from the host it runs on. The front ends
// implement it; tests use a scripted one.
class Host {
 public:
  virtual ~Host() = default;
  // DOS console output (standard output).
  virtual void consoleWrite(const char* bytes, size_t count) = 0;
  // A key for DOS function 08h; nullopt when input has ended for good.
  virtual std::optional<uint8_t> readKey() = 0;
  // The foreground waits for the start of the next vertical retrace; by its
  // return the machine has reached that moment.
  virtual void waitForRetrace(Machine& machine) = 0;
  // The foreground burns this much machine time in a busy loop.
  virtual void spend(Machine& machine, uint64_t ticks) = 0;
  // The video mode is about to change (13h opens the window, 03h closes it);
  // screen memory still holds the old picture.
  virtual void videoModeChanged(uint8_t mode) = 0;
  virtual bool quitRequested() = 0;
};

}  // namespace emu
