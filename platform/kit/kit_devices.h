// Puts the sound devices that the module kit drives on a machine as its
// profile says.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emu/machine.h"
#include "emu/sound_source.h"

namespace emu {

// What profile.devices["lpt"], ["sb"] and ["speaker"] may say. Each one is
// there by default ("any") and left out by "none"; the Sound Blaster also
// takes a hexadecimal base port.
//   lpt=any      a stereo Soundplayer on each parallel port the BIOS lists
//                (LPT1 378h, LPT2 278h); with its select lines left alone it
//                plays as a plain mono DAC
//   sb=any       a Sound Blaster Pro answering at whichever of 210h-260h a
//                program uses (at 270h it would share ports with LPT2);
//                sb=220 at 220h alone
//   speaker=any  the PC speaker
// Empty when the text is none of those: the Sound Blaster's base ports.
std::optional<std::vector<uint16_t>> ParseBlasterPorts(const std::string& text);
// Whether an lpt or speaker setting puts the device there; empty when the
// text is neither "any" nor "none".
std::optional<bool> ParsePresence(const std::string& text);

// Attaches every device the profile has and adds it to the sound output;
// the devices live in `devices`. A setting it cannot read is reported on
// standard error and leaves that device out.
void InstallKitDevices(Machine& machine, std::vector<std::unique_ptr<SoundSource>>& devices);

}  // namespace emu
