// Live play through the window front end's audio clock.
#include "live_play.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "common/console.h"
#include "window/audio_clock.h"

namespace gusplay {

int PlayLive(PlayerMachine& machine, const Options& options) {
  host::AudioClock clock(machine.machine(), nullptr);
  {
    // The emulated machine is shared with the audio clock, so it is touched only under its lock.
    std::lock_guard lock(machine.machine().lock());
    machine.start();
  }
  if (std::string problem = clock.play(); !problem.empty()) {
    std::fprintf(stderr, "gusplay: no audio device (%s); try --wav OUT\n", problem.c_str());
    // The player was already started and has to be stopped on this way out too.
    std::lock_guard lock(machine.machine().lock());
    machine.stop();
    return 1;
  }
  const gus::GusPlayer& player = machine.player();
  std::printf("Playing %s: %u channels, %u positions. Ctrl-C stops.\n", options.modulePath.c_str(),
              unsigned(player.module.ChannelCount), unsigned(player.module.SongLength));
  // The running position line returns to its start with a carriage return, which would only
  // clutter a file or pipe.
  bool showPosition = isatty(STDOUT_FILENO);
  while (!host::Console::interrupted()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    unsigned position, row;
    {
      // Held just for the two reads, so position and row belong together and the sleep doesn't
      // hold up the sound.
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
  // The clock stops first, so it no longer drives the machine when the player is taken down.
  clock.stop();
  std::lock_guard lock(machine.machine().lock());
  machine.stop();
  return 0;
}

}  // namespace gusplay
