#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "console.h"
#include "emu/host.h"
#include "emu/machine.h"
#include "options.h"

namespace host {

// A host for the emulated PC that the program runner can start and finish.
class FrontEnd : public emu::Host {
 public:
  // Opens what the front end needs before the program runs; an error text or "".
  virtual std::string start() = 0;
  // After the program: writes files, closes the window; an error text or "".
  virtual std::string finish() = 0;
};

// One way of showing a program, as an entry of a program's table of front
// ends: the runner takes the first entry that accepts the options. A front end
// is a library that provides its entry's `make`.
struct FrontEndKind {
  std::string_view name;
  bool (*accepts)(const Options& options);
  std::unique_ptr<FrontEnd> (*make)(emu::Machine& machine, Console& console, const Options& options);
};
using FrontEndTable = std::span<const FrontEndKind>;

// The front ends this build offers a graphics program (the table is made
// from the build's list of front ends, MAG_FRONT_ENDS).
FrontEndTable GraphicsFrontEnds();
// The one front end of console programs: standard input and output on
// virtual time; it links no window and no image library.
FrontEndTable ConsoleFrontEnds();

}  // namespace host
