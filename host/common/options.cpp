/*
 * Turns a command line into an Options record and supplies the matching help text. ParseOptions
 * pulls arguments through one ArgumentReader, whose index moves past an option and then past its
 * value, so both are read in order and once. It stops at the first problem and returns the
 * complaint, with the fields set until then left as they are; an empty string means success. What
 * is not an option is collected in order for the program.
 */
#include "options.h"

#include <charconv>

namespace host {

// from_chars skips no blanks and takes no sign for an unsigned type, so an empty text, "+5" and "
// 5" fail, as does 4294967296, which overflows. The end check refuses "12x", but value is already
// 12 by then, so use it only when the result is true.
bool ParseDecimal(const std::string& text, uint32_t& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<std::string> ArgumentReader::next() {
  if (index_ >= argc_) return std::nullopt;
  return argv_[index_++];
}

// Takes the next argument whatever it looks like, so after --wav even a word with leading dashes
// is the file name. out is untouched on false.
bool ArgumentReader::value(std::string& out) {
  if (index_ >= argc_) return false;
  out = argv_[index_++];
  return true;
}

// The argument is used up even when it is not a number.
bool ArgumentReader::number(uint32_t& out) {
  std::string text;
  return value(text) && ParseDecimal(text, out);
}

std::string ParseOptions(int argc, const char* const* argv, OptionSet set, Options& options) {
  // Guards the options that only graphics programs take; for a console program they fall through
  // to the unknown-option complaint.
  bool graphics = set == OptionSet::Graphics;
  bool optionsEnded = false;
  ArgumentReader arguments(argc, argv);
  while (auto next = arguments.next()) {
    const std::string& arg = *next;
    // Words without two leading dashes belong to the program, and so does everything after the
    // first lone --, which is itself dropped.
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      options.arguments.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--machine") {
      if (!arguments.value(text)) return "--machine needs KEY=VALUE,...";
      if (std::string problem = emu::ApplyProfileText(options.profile, text); !problem.empty())
        return "--machine: " + problem;
    } else if (arg == "--dump-image") {
      if (!arguments.value(options.dumpImage)) return "--dump-image needs a file";
    } else if (graphics && arg == "--headless") {
      options.headless = true;
    } else if (graphics && arg == "--mouse-script") {
      if (!arguments.value(options.mouseScript)) return "--mouse-script needs a file";
    } else if (graphics && arg == "--max-frames") {
      uint32_t frames = 0;
      // Zero is refused, so maxFrames is either empty or at least 1.
      if (!arguments.number(frames) || frames == 0)
        return "--max-frames needs a frame count above 0";
      options.maxFrames = frames;
    } else if (graphics && arg == "--save-frame") {
      uint32_t frame = 0;
      // 12:shot.png gives colon 2, frame 12 and file shot.png. The first colon splits, so the file
      // name may hold more of them. A missing value counts as no colon, and 0:a.png, :a.png and
      // 12: are all refused.
      auto colon = arguments.value(text) ? text.find(':') : std::string::npos;
      if (colon == std::string::npos || !ParseDecimal(text.substr(0, colon), frame) || frame == 0 ||
          colon + 1 == text.size())
        return "--save-frame needs N:FILE.png with N from 1";
      options.saveFrames.emplace_back(frame, text.substr(colon + 1));
    } else if (graphics && arg == "--wav") {
      if (!arguments.value(options.wavPath)) return "--wav needs a file";
    } else if (graphics && arg == "--scale") {
      uint32_t scale = 0;
      // 0 cannot be given, as Options keeps it for fitting the window.
      if (!arguments.number(scale) || scale < 1 || scale > 16)
        return "--scale needs a factor from 1 to 16";
      options.scale = int(scale);
    } else if (graphics && arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (graphics && arg == "--square-pixels") {
      options.squarePixels = true;
    } else if (graphics && arg == "--raw-buttons") {
      options.rawButtons = true;
    } else {
      return "unknown option " + arg;
    }
  }
  return {};
}

std::string OptionsHelp(OptionSet set) {
  // A console tool uses only DOS's memory and files: the other keys are
  // taken but change nothing for it.
  std::string text = set == OptionSet::Console ?
      "Machine:\n"
      "  --machine memory=KB      the emulated PC's free conventional memory\n" :
      "Machine:\n"
      "  --machine KEY=VALUE,...  the emulated PC: cpu=8086|286|386, v86=0|1, vga=0|1,\n"
      "                           mouse=0|1, memory=KB (free conventional memory),\n"
      "                           gus=any|none|PORT (any: a card answers at the port\n"
      "                           chosen at the prompt),\n"
      "                           lpt=any|none (any: a stereo Soundplayer DAC on LPT1\n"
      "                           378h and LPT2 278h, mono while its select lines rest),\n"
      "                           sb=any|none|PORT (any: a Sound Blaster Pro answers at\n"
      "                           whichever of 210h-260h is chosen), speaker=any|none;\n"
      "                           a device that is absent makes its sound go nowhere\n";
  // Listed for the same set whose options ParseOptions accepts; a new window option needs both
  // places.
  if (set == OptionSet::Graphics)
    text +=
        "Window:\n"
        "  --scale N                fixed scale factor instead of fitting the window\n"
        "  --fullscreen             start in full screen (F11 or Alt+Enter toggles)\n"
        "  --square-pixels          square pixels instead of the monitor's 4:3 shape\n"
        "  --raw-buttons            the pointer's buttons as they are: held down, a button\n"
        "                           acts again each time the program is ready (after a page\n"
        "                           turn, 8 frames); without it a press acts once, and\n"
        "                           holding repeats after 0.4 s\n"
        "Headless runs (no window, virtual time, same input gives the same output):\n"
        "  --headless               no window; one thread on virtual time\n"
        "  --mouse-script FILE      lines 'FRAME X Y BUTTONS': from that frame on the mouse\n"
        "                           is at (X, Y) with that button mask; '#' starts a comment\n"
        "  --max-frames N           end after frame N through the normal shutdown\n"
        "  --save-frame N:FILE.png  write the screen as shown in frame N (repeatable)\n"
        "  --wav FILE               write the machine's sound output (16-bit stereo)\n";
  text +=
      "  --dump-image FILE        write the image DOS loads after the program segment\n"
      "                           prefix (for a reader: its content) and end\n"
      "  --help                   this text\n";
  return text;
}

}  // namespace host
