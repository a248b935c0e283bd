// What the kit mixes with: the module as loaded in, frames at the replay rate
// out. The kit's own mixer (own_mixer.h) is system code; on the emulated PC
// libopenmpt can take its place (platform/kit).
#pragma once

#include <cstdint>

#include "module_blocks.h"
#include "stereo_sample.h"

namespace vmk {

struct Mixer {
  // Takes the loaded module for the replay rate; false when it cannot play
  // it. For a mono device each frame's `left` gets the MonoSample of the
  // stereo mix, and `right` is not written.
  bool (*load)(const ModuleBlocks& module, uint32_t rateHz, bool mono);
  // The next `frames` of the song, which repeats for ever.
  void (*render)(StereoSample* out, uint16_t frames);
  // Lets go of the module; the blocks stay the kit's.
  void (*release)();
};

}  // namespace vmk
