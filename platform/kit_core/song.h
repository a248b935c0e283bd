// The module as the mixer reads it, straight from the kit's DOS blocks: the
// sample headers taken once at the start, the cells read as they are played.
#pragma once

#include <cstdint>

#include "module_blocks.h"

namespace vmk {

struct SongSample {
  uint16_t segment = 0;  // the sample's block; 0 for a sample without data
  uint32_t length = 0;   // bytes that sound: the whole sample, or up to the loop's end
  uint32_t loopStart = 0;
  uint32_t loopLength = 0;  // bytes; 0 for a one-shot sample
  uint8_t volume = 0;       // 0..64
  uint8_t finetune = 0;     // 0..15: +0..+7, then -8..-1 eighths of a semitone
};

struct Cell {
  uint8_t sample;  // 1..31, 0 for none
  uint16_t period;
  uint8_t effect;
  uint8_t param;
};

constexpr uint8_t SongChannels = 4;
constexpr uint8_t PatternRows = 64;
constexpr uint8_t MaxOrders = 128;

struct Song {
  SongSample samples[ModuleBlocks::MaxSamples];
  uint16_t patterns = 0;
  uint8_t length = 1;   // positions played, 1..128
  uint8_t restart = 0;  // where the song goes on after its last position
  uint8_t orders[MaxOrders] = {};
};

// Takes the sample headers and the order table out of the loaded blocks.
// Lengths are cut to the bytes the blocks hold and loops to the sample.
void ReadSong(const ModuleBlocks& module, Song& song);

Cell ReadCell(const Song& song, uint8_t order, uint8_t row, uint8_t channel);

}  // namespace vmk
