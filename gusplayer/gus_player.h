// The GUS module player: the card, the loaded module, the sequencer's clock and
// position, and one record per module channel. A program keeps one instance;
// tests make their own.
#pragma once

#include <cstdint>

#include "channel_record.h"
#include "gus_card.h"
#include "loaded_module.h"
#include "pc/pc.h"

namespace gus {

// Every 55th timer call goes on to the handler that was there before, so that
// the time-of-day clock keeps its 18.2 ticks a second.
constexpr uint16_t CallsPerChain = 55;

struct GusPlayer {
  GusCard card;
  Module module;

  uint16_t Speed = 0;          // ticks per row, 1..31
  uint16_t TickCountdown = 0;  // ticks left until the next row tick
  uint16_t RowIndex = 0;       // next row to read; 64 loads the next pattern
  uint16_t OrderPosition = 0;  // order position of the next pattern to load
  uint16_t BreakRow = 0;       // row the next pattern starts at, 0..63
  uint32_t PatternCursor = 0;  // byte position of the next cell in the PatternBlock
  uint32_t TickStep = 0;       // fraction of a tick per timer call, scaled by 2^32
  uint32_t TickAccumulator = 0;
  uint16_t CallsSinceTick = 0;
  uint16_t ChainCountdown = 0;  // calls left until the previous handler gets one
  pc::FarPointer SavedTimerVector{};

  ChannelRecord channels[MaxChannels];
};

// Builds the frequency table and brings the card up at card.BasePort.
void GusInit(GusPlayer& player);
// The song starts from its first order position with speed 6.
void ResetSong(GusPlayer& player);
// Reads a module file; the outcome is in player.module.LoadError.
void LoadModule(GusPlayer& player, const char* name);
// The timer interrupt's work; returns true when this call goes on to the
// handler that was installed before the player.
bool TimerHandler(GusPlayer& player);
// Hooks the timer at about 1000 calls a second and switches the output on.
void StartPlayer(GusPlayer& player);
// Unhooks the timer, switches the output off and stops every voice.
void StopPlayer(GusPlayer& player);
// Gives the pattern memory back to DOS.
void ReleaseModule(GusPlayer& player);

}  // namespace gus
