// What the kit mixes with: the module as loaded in, frames at the replay rate
// out. The kit's own mixer (own_mixer.h) is system code; on the emulated PC
// libopenmpt can take its place (platform/kit).
#pragma once

#include <cstdint>

#include "module_blocks.h"
#include "stereo_sample.h"

namespace vmk {

enum class Half : uint8_t { First, Second };

struct Mixer {
  // Takes the loaded module for the replay rate; false when it cannot play
  // it. For a mono device each frame's `left` gets the MonoSample of the
  // stereo mix, and `right` is not written.
  bool (*load)(const ModuleBlocks& module, uint32_t rateHz, bool mono);
  // The song, which repeats for ever, in two halves, so that a timer
  // interrupt can spread each stretch over two calls. The first mixes half
  // the voices into at most `frames`, fewer or none where work is due before
  // the next frame (`work`), and returns how many; the second adds the
  // other voices to those frames, exactly as many, and moves the song on.
  // Nothing else of the mixer's comes in between.
  uint16_t (*mixHalf)(StereoSample* out, uint16_t frames, Half half);
  // The work due before the next frame (a tick of the song); false when
  // none is due.
  bool (*work)();
  // One short part of the work that makes the next mixing shorter (a level
  // table for a voice); false when there is none. A timer interrupt that
  // mixes can so spread a tick's work over several calls; mixHalf does what
  // is left of it itself.
  bool (*prepare)();
  // Lets go of the module; the blocks stay the kit's.
  void (*release)();
};

// Both halves of at most `frames` from `mixHalf`; returns how many.
template <typename MixHalf>
uint16_t MixUntilWork(MixHalf mixHalf, StereoSample* out, uint16_t frames) {
  uint16_t mixed = mixHalf(out, frames, Half::First);
  if (mixed) mixHalf(out, mixed, Half::Second);
  return mixed;
}

// The next `frames` of a song from `mix` (a MixUntilWork) with the work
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
  MixWithWork(
      out, frames, [&](StereoSample* to, uint16_t most) { return MixUntilWork(mixer.mixHalf, to, most); },
      mixer.work);
}

}  // namespace vmk
