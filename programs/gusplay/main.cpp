// gusplay: a module player on the magazine's GUS player and the emulated card.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/console.h"
#include "gusplay_options.h"
#include "live_play.h"
#include "input_file.h"
#include "output_file.h"
#include "player_machine.h"
#include "recorder/frame_recorder.h"

namespace {

using gusplay::Options;
using gusplay::PlayerMachine;

// The 15-sample form's header is the least a module has.
constexpr uintmax_t ShortestModule = 600;

// Looks at the length alone: 599 bytes are refused, 600 pass, and the content is left to the
// loader. Returns an empty string when there is no objection.
std::string RefusalOf(const std::string& path) {
  std::string bytes;
  if (std::string problem = files::ReadWholeFile(path, bytes); !problem.empty()) return path + ": " + problem;
  size_t size = bytes.size();
  if (size < ShortestModule)
    return path + ": " + std::to_string(size) + " bytes, too short for a module";
  return {};
}

// Headless, on virtual time: the port log of the first calls, the WAV
// through the headless front end's recorder.
int RenderHeadless(PlayerMachine& machine, const Options& options, gusplay::PortLog& log) {
  host::Options recording;
  recording.wavPath = options.wavPath;
  host::FrameRecorder recorder(recording);
  // Set before the start, so the first moments of the song are recorded too.
  machine.machine().setSoundRecording(recorder.recordingSound());
  machine.start();
  if (!options.portLogPath.empty()) {
    machine.runCalls(options.calls);
    // The log ends after the requested calls, and the rest of the WAV runs without it.
    machine.detachLog();
  }
  if (recorder.recordingSound()) {
    // Counted from the start of play, so logged calls are part of the WAV: 1000 calls of 1193
    // ticks use up about the first of its 60 seconds. The longest request, 3600 seconds, is
    // 4295455200 ticks, more than 32 bits hold.
    emu::Ticks end = machine.startTime() + emu::Ticks(options.seconds) * emu::PitClockHz;
    while (machine.machine().now() < end) {
      // Slices of at most one second, with the sound fetched after each, keep what waits in the
      // machine small; the last slice is cut to stop at the end.
      machine.runFor(std::min<emu::Ticks>(end - machine.machine().now(), emu::PitClockHz));
      recorder.takeSound(machine.machine());
    }
  }
  machine.stop();
  // WriteWholeFile answers with an empty string on success.
  if (!options.portLogPath.empty() && !files::WriteWholeFile(options.portLogPath, log.text()).empty()) {
    std::fprintf(stderr, "gusplay: cannot write %s\n", options.portLogPath.c_str());
    return 1;
  }
  if (std::string problem = recorder.finish(machine.machine()); !problem.empty()) {
    std::fprintf(stderr, "gusplay: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (std::string problem = gusplay::ParseOptions(argc, argv, options); !problem.empty()) {
    std::fprintf(stderr, "gusplay: %s\nTry 'gusplay --help'.\n", problem.c_str());
    // Status 2 is a bad command line; failures after that give 1.
    return 2;
  }
  if (options.help) {
    std::fputs(gusplay::UsageText, stdout);
    return 0;
  }
  if (std::string refusal = RefusalOf(options.modulePath); !refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return 1;
  }

  host::Console console;  // Ctrl-C ends the play through the normal stop
  // Declared before the machine and so destroyed after it: the machine's destructor still detaches
  // the log.
  gusplay::PortLog log;
  PlayerMachine machine(options.basePort);
  // Attached before loading, yet the card's setup stays out of the log, which takes accesses only
  // between beginCall and endCall.
  if (!options.portLogPath.empty()) machine.attachLog(log);
  uint16_t error = machine.load(options.modulePath);
  if (error != gus::LoadOk) {
    std::fprintf(stderr, "%s: %s\n", options.modulePath.c_str(),
                 error == gus::LoadFileNotOpened ? "cannot be opened"
                                                 : "does not fit in the emulated PC's memory");
    return 1;
  }
  // Either output selects the headless run, and both can come from the same one.
  if (!options.wavPath.empty() || !options.portLogPath.empty())
    return RenderHeadless(machine, options, log);
  return gusplay::PlayLive(machine, options);
}
