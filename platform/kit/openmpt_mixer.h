// The kit's mixer on libopenmpt, the reference the kit's own mixer is held
// against: host code, for the emulated PC only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit_core/mixer.h"

namespace vmk {

// libopenmpt renders the module in blocks of this many frames at the replay
// rate and repeats the song for ever. It is left at its own defaults except
// for dithering, which is off so that the same run gives the same sound.
constexpr size_t OpenmptBlockFrames = 1024;

extern const Mixer OpenmptMixer;

// The loaded module as one 31-sample, 4-channel module file, as libopenmpt reads it.
std::vector<uint8_t> ModuleImage(const ModuleBlocks& module);

}  // namespace vmk
