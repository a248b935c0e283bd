// The program's one kit behind pc/kit.h on the emulated PC, and the host's
// choice of its mixer.
#pragma once

#include <optional>
#include <string>

#include "kit_core/mixer.h"

namespace vmk {

// The kit's own mixer unless the host chose another before the program's
// first kit call.
void SelectMixer(const Mixer& mixer);

// The mixers a host option names: "own" or "libopenmpt"; empty for another text.
std::optional<const Mixer*> MixerNamed(const std::string& name);

}  // namespace vmk
