/*
 * Binds the mixer operations to one shared song and player: loading fills the song first, since
 * the player keeps a pointer to it.
 */
#include "own_mixer.h"

#include "player.h"

namespace vmk {

namespace {

Song theSong;
Player thePlayer;

bool Load(const ModuleBlocks& module, uint32_t rateHz, bool mono) {
  ReadSong(module, theSong);
  StartPlayer(thePlayer, theSong, rateHz, mono);
  return true;
}

void Render(StereoSample* out, uint16_t frames) { RenderFrames(thePlayer, out, frames); }

void Release() { thePlayer.song = nullptr; }

}  // namespace

const Mixer OwnMixer = {Load, Render, Release};

}  // namespace vmk
