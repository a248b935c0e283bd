/*
 * Turns the command line into Options and answers with a complaint or an empty string. Each value
 * is checked as it is read, while rules between options wait until the whole line is known, so
 * their order doesn't matter. The first complaint ends the parse and may leave options partly
 * filled.
 */
#include "gusplay_options.h"

#include <charconv>

#include "common/options.h"

namespace gusplay {

const char* const UsageText =
    "Usage: gusplay [options] FILE.mod\n"
    "Plays a MOD module (4, 6 or 8 channels, 15 or 31 samples) with the magazine's\n"
    "GUS player on an emulated Gravis UltraSound, until Ctrl-C.\n"
    "\n"
    "  --wav OUT         render to the WAV file OUT (16-bit stereo, 48000 Hz) instead\n"
    "                    of playing; no audio device is needed\n"
    "  --seconds N       how much of the song --wav renders (default 60)\n"
    "  --base PORT       the card's base port: 210, 220, ... 260 (hex, default 240)\n"
    "  --port-log FILE   write the player's port accesses of the first timer calls\n"
    "                    to FILE as text ('CALL n', 'W8 342 03', 'R16 344 1A2B');\n"
    "                    runs headless\n"
    "  --calls N         how many timer calls --port-log records (default 1000)\n"
    "  --help            this text\n";

namespace {

// "240", "240h" or "0x240", always hexadecimal, as the card's jumpers say.
bool ParseBasePort(std::string text, uint16_t& port) {
  // The suffix and prefix go first because from_chars takes neither: 0x240 and 240h both become
  // 240.
  if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) text.pop_back();
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // The end must be reached as well, or 240z would pass as 240.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  // Steps of 10h: 250 passes, 255 leaves a remainder of 5 and is refused. The port is written only
  // after this check, so a bad text leaves the default.
  if (value < 0x210 || value > 0x260 || value % 0x10 != 0) return false;
  port = uint16_t(value);
  return true;
}

}  // namespace

std::string ParseOptions(int argc, const char* const* argv, Options& options) {
  // The defaults 60 and 1000 can also be typed, so the values alone don't tell whether the option
  // was given.
  bool secondsGiven = false;
  bool callsGiven = false;
  host::ArgumentReader arguments(argc, argv);
  while (auto next = arguments.next()) {
    const std::string& arg = *next;
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--wav") {
      if (!arguments.value(options.wavPath) || options.wavPath.empty()) return "--wav needs a file";
    } else if (arg == "--seconds") {
      // The upper bound is one hour; 0 would render nothing.
      if (!arguments.number(options.seconds) || options.seconds == 0 ||
          options.seconds > 3600)
        return "--seconds needs a number of seconds from 1 to 3600";
      secondsGiven = true;
    } else if (arg == "--base") {
      if (!arguments.value(text) || !ParseBasePort(text, options.basePort))
        return "--base needs a port from 210 to 260 (hexadecimal, in steps of 10)";
    } else if (arg == "--port-log") {
      if (!arguments.value(options.portLogPath) || options.portLogPath.empty())
        return "--port-log needs a file";
    } else if (arg == "--calls") {
      // 3600000 calls at roughly 1000 a second are again about one hour.
      if (!arguments.number(options.calls) || options.calls == 0 ||
          options.calls > 3600000)
        return "--calls needs a number of timer calls from 1 to 3600000";
      callsGiven = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone dash is too short for this branch and counts as a module path.
      return "unknown option " + arg;
    } else if (!options.modulePath.empty()) {
      return "one module at a time (" + options.modulePath + " and " + arg + ")";
    } else {
      options.modulePath = arg;
    }
  }
  // Help needs no module, so it leaves before the checks below; a bad option seen in the loop is
  // still reported.
  if (options.help) return {};
  if (options.modulePath.empty()) return "no module given";
  if (secondsGiven && options.wavPath.empty()) return "--seconds goes with --wav";
  if (callsGiven && options.portLogPath.empty()) return "--calls goes with --port-log";
  return {};
}

}  // namespace gusplay
