#pragma once

#include <cstddef>
#include <cstdint>

namespace emu {

// A device that makes sound. The machine asks it for the output frames of the
// time that has just passed, so a port write between two calls lands at its
// own frame.
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  // Adds `frames` stereo frames at OutputRateHz to `mix` (left, right, ...),
  // in the range of a 16-bit sample per channel.
  virtual void render(int32_t* mix, size_t frames) = 0;

  // A source at rest, which would add nothing and needs to see no time go
  // by, is not asked: the machine asks every source at every interrupt.
  bool atRest() const { return atRest_; }

 protected:
  void setAtRest(bool atRest) { atRest_ = atRest; }

 private:
  bool atRest_ = false;
};

}  // namespace emu
