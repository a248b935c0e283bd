#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "emu/machine.h"
#include "front_end.h"
#include "options.h"

namespace host {

// A program of the system as the host starts it: its entry point, the image
// that DOS loads after its program segment prefix, and the devices it needs.
struct Program {
  std::string name;
  std::string usage;    // the first lines of --help
  OptionSet options = OptionSet::Graphics;
  uint8_t (*entry)() = nullptr;  // returns the exit status
  std::span<const uint8_t> image;
  std::span<const uint32_t> relocations;
  // Puts the program's sound devices on the machine; they live as long as `devices`.
  std::function<void(emu::Machine&, std::vector<std::unique_ptr<emu::SoundSource>>& devices)>
      installDevices;
  // The front ends it can run in: GraphicsFrontEnds() or ConsoleFrontEnds().
  FrontEndTable frontEnds;
};

// Parses the command line, builds the machine of the profile, loads the
// program and runs it in the first front end of its table that accepts the
// options. Returns the process status.
int RunProgram(const Program& program, int argc, char** argv);

}  // namespace host
