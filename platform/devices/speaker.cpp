#include "speaker.h"

namespace emu {

int32_t Speaker::Drive::levelAt(Ticks time) const {
  if (!connected) return 0;
  return Pit::outputAt(channel, time, gate) ? Amplitude : -Amplitude;
}

// The machine renders the frames that ended in the time just passed, which
// began at now(); the programming is as it is now since then, and as the
// previous call saw it before.
void Speaker::render(int32_t* mix, size_t frames) {
  const SystemPort& port = machine_.systemPort();
  Ticks from = machine_.now();
  if (!port.speakerData() && !previous_.connected) {
    previousFrom_ = from;
    return;
  }
  Drive current{machine_.pit().channel(2), port.timer2Gate(), port.speakerData()};
  addFrames(mix, frames, current, from);
  previous_ = current;
  previousFrom_ = from;
}

void Speaker::addFrames(int32_t* mix, size_t frames, const Drive& current, Ticks from) const {
  uint64_t first = FramesBefore(from);
  for (size_t i = 0; i < frames; ++i) {
    Ticks start = TickOfFrame(first + i);
    Ticks end = TickOfFrame(first + i + 1);
    int64_t sum = 0;
    for (Ticks time = start; time < end; ++time)
      sum += (time < from && time >= previousFrom_ ? previous_ : current).levelAt(time);
    int32_t level = int32_t(sum / int64_t(end - start));
    mix[2 * i] += level;
    mix[2 * i + 1] += level;
  }
}

}  // namespace emu
