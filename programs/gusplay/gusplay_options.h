// gusplay's command line.
#pragma once

#include <cstdint>
#include <string>

namespace gusplay {

struct Options {
  bool help = false;
  std::string modulePath;
  std::string wavPath;
  uint32_t seconds = 60;
  uint16_t basePort = 0x240;
  std::string portLogPath;
  uint32_t calls = 1000;
};

// Returns an empty string or the complaint.
std::string ParseOptions(int argc, const char* const* argv, Options& options);
extern const char* const UsageText;

}  // namespace gusplay
