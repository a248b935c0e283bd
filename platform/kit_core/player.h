// The module player behind the kit's mixer: the row sequencer with the
// ProTracker effects, and the voices it sets on every tick.
#pragma once

#include <cstdint>

#include "mixer.h"
#include "song.h"
#include "stereo_sample.h"
#include "voice.h"

namespace vmk {

struct Channel {
  uint8_t sample = 0;  // 1..31, 0 before the first
  uint16_t period = 0;  // sixteenths, as slides leave it; 0 before the first note
  uint8_t finetune = 0;
  uint8_t volume = 0;  // 0..64
  uint8_t effect = 0;
  uint8_t param = 0;
  Cell delayedCell{};  // what a note delay holds back to its tick
  uint16_t portaTarget = 0;  // sixteenths
  uint8_t portaSpeed = 0;
  uint8_t vibratoPos = 0;  // 0..63, a whole wave
  uint8_t vibratoSpeed = 0;
  uint8_t vibratoDepth = 0;
  uint8_t vibratoWave = 0;
  uint8_t tremoloPos = 0;
  uint8_t tremoloSpeed = 0;
  uint8_t tremoloDepth = 0;
  uint8_t tremoloWave = 0;
  uint8_t offsetMemory = 0;
  uint8_t loopRow = 0;
  uint8_t loopCount = 0;
  // What this tick sounds beside `period` and `volume`.
  int16_t periodShift = 0;  // sixteenths
  uint8_t semitones = 0;
  int8_t volumeShift = 0;
};

struct Player {
  const Song* song = nullptr;
  Channel channels[SongChannels];
  Voice voices[SongChannels];
  uint32_t rateHz = 0;
  uint32_t stepConstant = 0;
  bool mono = false;  // all four voices into `left` at half their level
  uint8_t speed = 6;  // ticks a row
  uint8_t tempo = 125;  // 2 x tempo / 5 ticks a second
  uint8_t tick = 0;
  uint8_t order = 0;
  uint8_t row = 0;
  // Where the next row comes from when this one asks (Bxx, Dxx, E6x).
  bool positionSet = false;
  uint8_t nextOrder = 0;
  uint8_t nextRow = 0;
  uint8_t patternDelay = 0;  // repeats of the row still to come
  bool repeatingRow = false;
  uint16_t framesLeftInTick = 0;
  bool levelsToMake = false;  // since the last tick, until the voices have their tables
};

// Sets `song` to its start for the replay rate, in stereo or (`mono`) as
// the MonoSample of the stereo mix.
void StartPlayer(Player& player, const Song& song, uint32_t rateHz, bool mono = false);
// A half (Mixer::mixHalf) of at most `frames` of the song, which repeats
// for ever, up to the start of the next tick; returns how many.
uint16_t MixHalfUntilTick(Player& player, StereoSample* out, uint16_t frames, Half half);
// The next tick when it is due; false when it is not.
bool PlayDueTick(Player& player);
// The level table of one voice whose gain has changed since it was made;
// false when there is none.
bool PrepareVoices(Player& player);
// The next `frames` of the song, ticks and all.
void RenderFrames(Player& player, StereoSample* out, uint16_t frames);

// Row-start and tick work of one channel (effects.cpp).
void StartRowEffect(Player& player, Channel& channel, uint8_t index);
void RunTickEffect(Player& player, Channel& channel, uint8_t index);
// Starts the channel's sample on its voice, `offset` bytes in.
void TriggerNote(Player& player, uint8_t index, uint32_t offset);
// Takes a cell's sample, note and effect into the channel.
void TakeCell(Player& player, uint8_t index, const Cell& cell);

}  // namespace vmk
