// The MOD effect commands: what each does when its row is read (row start)
// and on each further tick of that row. Only the channel record and the
// sequencer globals change; the voice stage carries the result to the card.
#pragma once

#include <cstdint>

#include "channel_record.h"

namespace gus {

struct GusPlayer;

// Half a sine wave, 255 at its peak.
extern const uint8_t VibratoTable[32];

// Runs the row-start action of `command` with `param`; for command E the
// action of the sub-command in the parameter's high nibble.
void RunRowStartAction(GusPlayer& player, ChannelRecord& channel, uint8_t command, uint8_t param);
// Runs the tick action of the channel's `effect` with its `effectParam`.
void RunTickAction(GusPlayer& player, ChannelRecord& channel);

// TickStep for a tick rate: 2^32 x ticksPerSecond / 1000 timer calls.
uint32_t TickStepForRate(uint16_t ticksPerSecond);

}  // namespace gus
