// The mixers a host option names, in a build that has libopenmpt.
#include "kit_core/own_mixer.h"
#include "openmpt_mixer.h"
#include "pc_kit.h"

namespace vmk {

std::optional<const Mixer*> MixerNamed(const std::string& name) {
  if (name == "own") return &OwnMixer;
  if (name == "libopenmpt") return &OpenmptMixer;
  return std::nullopt;
}

}  // namespace vmk
