#pragma once

#include <string>

#include "emu/host.h"

namespace host {

// A host for the emulated PC that the program runner can start and finish.
class FrontEnd : public emu::Host {
 public:
  // Opens what the front end needs before the program runs; an error text or "".
  virtual std::string start() = 0;
  // After the program: writes files, closes the window; an error text or "".
  virtual std::string finish() = 0;
};

}  // namespace host
