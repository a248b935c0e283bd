#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/profile_text.h"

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
  bool rawButtons = false;  // the window tells the driver the buttons as they are
  std::string dumpImage;  // write the program image there and end
  std::vector<std::string> arguments;  // what is not an option
};

enum class OptionSet { Graphics, Console };

// A command line read one argument at a time, as every program's parser reads it.
class ArgumentReader {
 public:
  ArgumentReader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}
  // The next argument; nullopt after the last.
  std::optional<std::string> next();
  // The value that follows an option; false when there is none.
  bool value(std::string& out);
  // That value as a decimal number.
  bool number(uint32_t& out);

 private:
  int argc_;
  const char* const* argv_;
  int index_ = 1;
};

// All of `text` as a decimal number.
bool ParseDecimal(const std::string& text, uint32_t& value);

// Parses the command line; returns an empty string or the complaint.
std::string ParseOptions(int argc, const char* const* argv, OptionSet set, Options& options);
std::string OptionsHelp(OptionSet set);

}  // namespace host
