// How long a module plays before it ends or comes back to a row it has played, the
// way trackers measure a song: Fxx speed and tempo, Bxx and Dxx followed.
#pragma once

#include "module.h"

namespace modsource {

struct SongTiming {
  double seconds = 0;
  int rowsPlayed = 0;
  bool loopsBack = false;  // ended by a jump to a row already played, not by the order list's end
};

SongTiming MeasureSong(const Module& module);

// Seconds from the start of the song at which order position `position` begins,
// or a negative value when the song never gets there.
double PositionStartSeconds(const Module& module, int position);

}  // namespace modsource
