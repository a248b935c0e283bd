#pragma once

#include <cstdint>

#include "emu/machine.h"

namespace emu {

// The PC speaker: its cone follows timer channel 2's output while port 61h
// bit 1 connects it, and rests while it is disconnected. Each output frame
// is the average of the cone's position over the frame's timer clocks, so a
// program that modulates the pulse width per sample is heard with as many
// levels as a frame has clocks (about 25).
class Speaker : public SoundSource {
 public:
  static constexpr int32_t Amplitude = 12000;

  explicit Speaker(Machine& machine) : machine_(machine) {}
  void render(int32_t* mix, size_t frames) override;

 private:
  // How channel 2 and port 61h were set for a stretch of time.
  struct Drive {
    Pit::Channel channel;
    bool gate = false;
    bool connected = false;
    int32_t levelAt(Ticks time) const;
  };
  void addFrames(int32_t* mix, size_t frames, const Drive& current, Ticks from) const;

  Machine& machine_;
  // The setting up to the time of this call, kept from the previous call:
  // a frame that began before a change is heard with the old setting.
  Drive previous_;
  Ticks previousFrom_ = 0;
};

}  // namespace emu
