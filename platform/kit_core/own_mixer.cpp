/*
 * Keeps one song and one player for the whole program and offers them through a table of plain
 * functions; Load must come first, because it gives the player its song.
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

uint16_t MixHalf(StereoSample* out, uint16_t frames, Half half) { return MixHalfUntilTick(thePlayer, out, frames, half); }

bool Work() { return PlayDueTick(thePlayer); }

bool Prepare() { return PrepareVoices(thePlayer); }

void Release() { thePlayer.song = nullptr; }

}  // namespace

const Mixer OwnMixer = {Load, MixHalf, Work, Prepare, Release};

}  // namespace vmk
