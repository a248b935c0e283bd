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
  // At most `frames` of the song, which repeats for ever; fewer, or none,
  // where work is due before the next frame (`work`). Returns how many.
  uint16_t (*mixUntilWork)(StereoSample* out, uint16_t frames);
  // The work due before the next frame (a tick of the song); false when
  // none is due.
  bool (*work)();
  // One short part of the work that makes the next mixing shorter (a level
  // table for a voice); false when there is none. A timer interrupt that
  // mixes can so spread a tick's work over several calls; mixUntilWork does
  // what is left of it itself.
  bool (*prepare)();
  // Lets go of the module; the blocks stay the kit's.
  void (*release)();
};

// The next `frames` of a song from `mix` (a mixUntilWork) with the work
// from `work` done where it is due.
template <typename Mix, typename Work>
void MixWithWork(StereoSample* out, uint16_t frames, Mix mix, Work work) {
  while (frames) {
    while (work()) {
    }
    uint16_t mixed = mix(out, frames);
    out += mixed;
    frames = uint16_t(frames - mixed);
  }
}

inline void Render(const Mixer& mixer, StereoSample* out, uint16_t frames) {
  MixWithWork(out, frames, mixer.mixUntilWork, mixer.work);
}

}  // namespace vmk
