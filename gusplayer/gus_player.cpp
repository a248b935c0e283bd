/*
 * Forwards the player's set-up and load calls to its card and module.
 */
#include "gus_player.h"

namespace gus {

void GusInit(GusPlayer& player) { GusInit(player.card); }

void LoadModule(GusPlayer& player, const char* name) {
  LoadModule(player.module, player.card, name);
}

}  // namespace gus
