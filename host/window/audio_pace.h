// How far an audio device may run the machine.
#pragma once

#include <algorithm>
#include <cstdint>

namespace host {

// Of the `asked` frames the device wants now, how many the machine runs: a
// device may take sound faster than it plays it (ALSA's null device takes it
// at once), and the machine, `run` frames since the start, stays at most
// `ahead` frames in front of the wall clock's `wall` frames. What is not run
// is silence, so the music keeps its tempo whatever the device does.
constexpr uint64_t FramesToRun(uint64_t asked, uint64_t run, uint64_t wall, uint64_t ahead) {
  uint64_t limit = wall + ahead;
  return run >= limit ? 0 : std::min(asked, limit - run);
}

}  // namespace host
