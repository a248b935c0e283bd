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
  Machine& machine_;
};

}  // namespace emu
