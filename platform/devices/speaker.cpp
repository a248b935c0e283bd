#include "speaker.h"

#include <algorithm>

namespace emu {

namespace {
constexpr uint8_t OneShot = 0;
}  // namespace

// A disconnected speaker with no pulses to note rests until port 61h or the
// timer is written; the machine then does not ask it for frames.
Speaker::Speaker(Machine& machine) : machine_(machine) {
  machine_.systemPort().setOnWrite([this] { wake(); });
  machine_.pit().setOnWrite([this] { wake(); });
}

Speaker::~Speaker() {
  machine_.systemPort().setOnWrite({});
  machine_.pit().setOnWrite({});
}

// It takes up where it would have been had it been asked at every stretch:
// each such call only moved previousFrom_ on.
void Speaker::wake() {
  if (!atRest()) return;
  previousFrom_ = machine_.lastStretchStart();
  setAtRest(false);
}

int32_t Speaker::Drive::levelAt(Ticks time) const {
  if (!connected) return 0;
  return Pit::outputAt(channel, time, gate) ? Amplitude : -Amplitude;
}

// The machine renders before each timer interrupt, and a program retriggers
// the pulse from its handler, so every load is seen here.
void Speaker::notePulse(const Pit::Channel& channel) {
  if (channel.mode != OneShot || channel.start == pulses_.back().time) return;
  std::rotate(pulses_.begin(), pulses_.begin() + 1, pulses_.end());
  pulses_.back() = {channel.start, channel.count};
}

bool Speaker::playsPulses(const Drive& current) const {
  Ticks period = pulses_[3].time - pulses_[2].time;
  return current.connected && current.gate && current.channel.mode == OneShot && current.channel.running &&
         pulses_[0].time != 0 && period > 0 && period <= LongestPulsePeriod &&
         machine_.now() < pulses_[3].time + 2 * period;
}

int32_t Speaker::pulseLevelAt(Ticks time) const {
  const Pulse* pulse = &pulses_[0];
  for (const Pulse& later : pulses_)
    if (later.time <= time) pulse = &later;
  return time - std::min(time, pulse->time) < pulse->count ? -Amplitude : Amplitude;
}

// The machine renders the frames that ended in the time just passed, which
// began at now(); the programming is as it is now since then, and as the
// previous call saw it before.
void Speaker::render(int32_t* mix, size_t frames) {
  const SystemPort& port = machine_.systemPort();
  const Pit::Channel& channel = machine_.pit().channel(2);
  Ticks from = machine_.now();
  notePulse(channel);
  if (!port.speakerData() && !previous_.connected) {
    previousFrom_ = from;
    if (channel.mode != OneShot) setAtRest(true);
    return;
  }
  Drive current{channel, port.timer2Gate(), port.speakerData()};
  addFrames(mix, frames, current, from);
  previous_ = current;
  previousFrom_ = from;
}

void Speaker::addFrames(int32_t* mix, size_t frames, const Drive& current, Ticks from) const {
  uint64_t first = FramesBefore(from);
  bool pulses = playsPulses(current);
  Ticks period = pulses_[3].time - pulses_[2].time;
  for (size_t i = 0; i < frames; ++i) {
    Ticks start = TickOfFrame(first + i);
    Ticks end = TickOfFrame(first + i + 1);
    int64_t sum = 0;
    if (pulses) {
      // Whole periods up to the frame's end, at least a frame's worth.
      Ticks span = (end - start + period - 1) / period * period;
      for (Ticks time = end - span; time < end; ++time) sum += pulseLevelAt(time);
      start = end - span;
    } else {
      for (Ticks time = start; time < end; ++time)
        sum += (time < from && time >= previousFrom_ ? previous_ : current).levelAt(time);
    }
    int32_t level = int32_t(sum / int64_t(end - start));
    mix[2 * i] += level;
    mix[2 * i + 1] += level;
  }
}

}  // namespace emu
