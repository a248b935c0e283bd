#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emu/profile.h"

namespace host {

// The host options every program takes; they change nothing in what the
// program itself does.
struct Options {
  bool help = false;
  bool headless = false;
  std::string mouseScript;
  std::optional<uint32_t> maxFrames;
  std::vector<std::pair<uint32_t, std::string>> saveFrames;  // frame, PNG path
  std::string wavPath;
  emu::Profile profile;
  int scale = 0;  // 0: fit the window
  bool fullscreen = false;
  bool squarePixels = false;
  std::string dumpImage;  // write the program image there and end
  std::vector<std::string> arguments;  // what is not an option
};

enum class OptionSet { Graphics, Console };

// Parses the command line; returns an empty string or the complaint.
std::string parseOptions(int argc, const char* const* argv, OptionSet set, Options& options);
std::string optionsHelp(OptionSet set);

}  // namespace host
