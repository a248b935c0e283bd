// Puts a Gravis UltraSound on a machine as its profile says.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emu/machine.h"
#include "emu/sound_source.h"

namespace emu {

// Where profile.devices["gus"] puts the card: "any" (the default) at each of
// the bases a program may choose, 200h + 10h x digit; "none" nowhere; a
// hexadecimal base such as "240" there alone.
struct GusPlacement {
  std::vector<uint16_t> basePorts;
};
// Empty when the text is none of those.
std::optional<GusPlacement> ParseGusPlacement(const std::string& text);

// Attaches the card where the profile says and adds it to the sound output;
// the card lives in `devices`. A setting it cannot read is reported on
// standard error and leaves the machine without a card.
void InstallGusCard(Machine& machine, std::vector<std::unique_ptr<SoundSource>>& devices);

}  // namespace emu
