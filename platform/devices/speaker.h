#pragma once

#include <array>
#include <cstdint>

#include "emu/machine.h"

namespace emu {

// The PC speaker: its cone follows timer channel 2's output while port 61h
// bit 1 connects it, and rests while it is disconnected. Each output frame
// is the average of the cone's position over the frame's timer clocks; a
// beep is heard as the square wave it is.
//
// A program that plays samples retriggers a one-shot pulse every sample
// period, its width the sample. The cone is too slow to follow a pulse train
// at the sample rate and moves with its average, so such a frame is the
// average over whole periods: as many levels as a period has clocks (27 at
// 44 kHz), and no pulse train folding back into the audible band as a whine
// far louder than the music. A full swing is the DACs' full swing.
class Speaker : public SoundSource {
 public:
  static constexpr int32_t Amplitude = 32767;
  // Pulses retriggered at least this often are heard by their width.
  static constexpr Ticks LongestPulsePeriod = PitClockHz / 2000;

  explicit Speaker(Machine& machine);
  ~Speaker() override;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  void render(int32_t* mix, size_t frames) override;

 private:
  // How channel 2 and port 61h were set for a stretch of time.
  struct Drive {
    Pit::Channel channel;
    bool gate = false;
    bool connected = false;
    int32_t levelAt(Ticks time) const;
  };
  // One retriggering of the one-shot: low for `count` clocks from `time`.
  struct Pulse {
    Ticks time = 0;
    uint32_t count = 0;
  };
  void notePulse(const Pit::Channel& channel);
  void wake();
  bool playsPulses(const Drive& current) const;
  int32_t pulseLevelAt(Ticks time) const;
  void addFrames(int32_t* mix, size_t frames, const Drive& current, Ticks from) const;

  Machine& machine_;
  // The setting up to the time of this call, kept from the previous call:
  // a frame that began before a change is heard with the old setting.
  Drive previous_;
  Ticks previousFrom_ = 0;
  // The latest pulses, the newest last; enough to cover a frame's periods.
  std::array<Pulse, 4> pulses_{};
};

}  // namespace emu
