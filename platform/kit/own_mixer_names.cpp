// The mixers a host option names in the browser build, which has no
// libopenmpt: the kit's own alone.
#include "kit_core/own_mixer.h"
#include "pc_kit.h"

namespace vmk {

std::optional<const Mixer*> MixerNamed(const std::string& name) {
  if (name == "own") return &OwnMixer;
  return std::nullopt;
}

}  // namespace vmk
