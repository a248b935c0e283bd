// The kit's own mixer: the module player over the DOS blocks, four voices
// mixed into 16-bit stereo.
#pragma once

#include "mixer.h"

namespace vmk {

extern const Mixer OwnMixer;

}  // namespace vmk
