// Playing a module as it is heard, until Ctrl-C.
#pragma once

#include "gusplay_options.h"
#include "player_machine.h"

namespace gusplay {

// Plays on the audio device; the process status.
int PlayLive(PlayerMachine& machine, const Options& options);

}  // namespace gusplay
