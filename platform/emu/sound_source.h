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
};

}  // namespace emu
