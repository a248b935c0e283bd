#pragma once

#include <string>

#include "console.h"
#include "front_end.h"

namespace host {

// The front end of console programs: DOS's console on standard input and
// output, and one thread on virtual time, so a wait costs nothing.
class ConsoleHost : public FrontEnd {
 public:
  ConsoleHost(emu::Machine& machine, Console& console) : machine_(machine), console_(console) {}

  std::string start() override;
  std::string finish() override;

  void consoleWrite(const char* bytes, size_t count) override { console_.write(bytes, count); }
  std::optional<uint8_t> readKey() override;
  void waitForRetrace(emu::Machine& machine) override;
  void spend(emu::Machine& machine, uint64_t ticks) override { machine.advanceBy(ticks); }
  void videoModeChanged(uint8_t) override {}
  // Once input has ended, a program waiting for a key has nothing to wait for.
  bool quitRequested() override { return Console::interrupted() || console_.inputEnded(); }

 protected:
  emu::Machine& machine_;
  Console& console_;
};

}  // namespace host
