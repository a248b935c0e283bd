#include "speaker.h"

namespace emu {

// The machine renders the frames whose start lies in the time just passed,
// beginning at now(); the timer's programming stays as it is for that time.
void Speaker::render(int32_t* mix, size_t frames) {
  const SystemPort& port = machine_.systemPort();
  if (!port.speakerData()) return;
  bool gate = port.timer2Gate();
  const Pit& pit = machine_.pit();
  uint64_t first = framesBefore(machine_.now());
  for (size_t i = 0; i < frames; ++i) {
    Ticks start = tickOfFrame(first + i);
    Ticks end = tickOfFrame(first + i + 1);
    int32_t high = 0;
    for (Ticks time = start; time < end; ++time) high += pit.channel2OutputAt(time, gate);
    int32_t clocks = int32_t(end - start);
    int32_t level = Amplitude * (2 * high - clocks) / clocks;
    mix[2 * i] += level;
    mix[2 * i + 1] += level;
  }
}

}  // namespace emu
