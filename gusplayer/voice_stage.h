// The voice stage: carries the channel records to the card, split over two
// timer calls so that a restarted voice has fallen silent before it starts.
#pragma once

namespace gus {

struct GusPlayer;

// 4th call after a tick: the voices that will be restarted or moved ramp down
// to silence.
void RampDownPass(GusPlayer& player);
// 5th call: positions, loops and starts, then every voice's volume and frequency.
void VoicePass(GusPlayer& player);

}  // namespace gus
