// The player's clock and row sequencer: every timer call advances the tick
// phase; a tick either reads the next row onto the channels or runs the
// running effects; the 4th and 5th calls after a tick program the card.
#pragma once

#include <cstdint>

#include "channel_record.h"

namespace gus {

struct GusPlayer;

// Reads the next row: loads the next pattern when the last one has ended,
// then takes one cell onto each channel.
void RunRowTick(GusPlayer& player);
// Runs the effects of the current row on every channel.
void RunEffectTick(GusPlayer& player);
// Takes one pattern cell (4 bytes as stored) onto a channel.
void ProcessCell(GusPlayer& player, ChannelRecord& channel, const uint8_t (&cell)[4]);

}  // namespace gus
