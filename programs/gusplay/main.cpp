// gusplay: a module player on the magazine's GUS player and the emulated card.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "audio_output.h"
#include "common/console.h"
#include "recorder/image_files.h"
#include "options.h"
#include "output_file.h"
#include "player_machine.h"

namespace {

using gusplay::Options;
using gusplay::PlayerMachine;

// The 15-sample form's header is the least a module has.
constexpr uintmax_t ShortestModule = 600;

std::string RefusalOf(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return path + ": no such file";
  uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return path + ": cannot be read";
  if (size < ShortestModule)
    return path + ": " + std::to_string(size) + " bytes, too short for a module";
  return {};
}

int RenderHeadless(PlayerMachine& machine, const Options& options, gusplay::PortLog& log) {
  std::vector<int16_t> sound;
  bool wav = !options.wavPath.empty();
  machine.machine().setSoundRecording(wav);
  machine.start();
  if (!options.portLogPath.empty()) {
    machine.runCalls(options.calls);
    machine.detachLog();
  }
  if (wav) {
    emu::Ticks end = machine.startTime() + emu::Ticks(options.seconds) * emu::PitClockHz;
    while (machine.machine().now() < end) {
      machine.runFor(std::min<emu::Ticks>(end - machine.machine().now(), emu::PitClockHz));
      size_t start = sound.size();
      sound.resize(start + machine.machine().soundFramesAvailable() * 2);
      machine.machine().takeSound(sound.data() + start, (sound.size() - start) / 2);
    }
  }
  machine.stop();
  if (!options.portLogPath.empty() && !files::WriteWholeFile(options.portLogPath, log.text()).empty()) {
    std::fprintf(stderr, "gusplay: cannot write %s\n", options.portLogPath.c_str());
    return 1;
  }
  if (wav && !host::writeWav(options.wavPath, sound, emu::OutputRateHz)) {
    std::fprintf(stderr, "gusplay: cannot write %s\n", options.wavPath.c_str());
    return 1;
  }
  return 0;
}

int PlayUntilInterrupted(PlayerMachine& machine, const Options& options) {
  gusplay::AudioOutput audio(machine);
  {
    std::lock_guard lock(machine.machine().lock());
    machine.start();
  }
  if (std::string problem = audio.open(); !problem.empty()) {
    std::fprintf(stderr, "gusplay: no audio device (%s); try --wav OUT\n", problem.c_str());
    std::lock_guard lock(machine.machine().lock());
    machine.stop();
    return 1;
  }
  const gus::GusPlayer& player = machine.player();
  std::printf("Playing %s: %u channels, %u positions. Ctrl-C stops.\n", options.modulePath.c_str(),
              unsigned(player.module.ChannelCount), unsigned(player.module.SongLength));
  bool showPosition = isatty(STDOUT_FILENO);
  while (!host::Console::interrupted()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    unsigned position, row;
    {
      std::lock_guard lock(machine.machine().lock());
      position = player.OrderPosition;
      row = player.RowIndex;
    }
    // Both name what comes next; the row being heard is the one before.
    if (showPosition && position > 0 && row > 0) {
      std::printf("\r  position %3u  row %2u ", position - 1, row - 1);
      std::fflush(stdout);
    }
  }
  if (showPosition) std::printf("\n");
  audio.close();
  std::lock_guard lock(machine.machine().lock());
  machine.stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (std::string problem = gusplay::ParseOptions(argc, argv, options); !problem.empty()) {
    std::fprintf(stderr, "gusplay: %s\nTry 'gusplay --help'.\n", problem.c_str());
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
  gusplay::PortLog log;
  PlayerMachine machine(options.basePort);
  if (!options.portLogPath.empty()) machine.attachLog(log);
  uint16_t error = machine.load(options.modulePath);
  if (error != gus::LoadOk) {
    std::fprintf(stderr, "%s: %s\n", options.modulePath.c_str(),
                 error == gus::LoadFileNotOpened ? "cannot be opened"
                                                 : "does not fit in the emulated PC's memory");
    return 1;
  }
  if (!options.wavPath.empty() || !options.portLogPath.empty())
    return RenderHeadless(machine, options, log);
  return PlayUntilInterrupted(machine, options);
}
