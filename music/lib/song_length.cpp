/*
 * Simulates the order of play without sound and adds up the time of each row. Walk does the work
 * and calls a visitor before each row; MeasureSong ignores the visits and PositionStartSeconds
 * listens for one position.
 */
#include "song_length.h"

#include <vector>

namespace modsource {

namespace {

constexpr int kStartSpeed = 6;
constexpr int kStartTempo = 125;

// Walks the song row by row; `visit` sees (position, row, seconds before the row).
template <typename Visit>
SongTiming Walk(const Module& module, Visit visit) {
  SongTiming timing;
  std::vector<bool> visited(kOrderTableSize * kRowsPerPattern, false);
  int speed = kStartSpeed;
  int tempo = kStartTempo;
  int position = 0;
  int row = 0;
  while (position < module.songLength && position < kOrderTableSize) {
    // Each position and row is played at most once, which guarantees that the walk ends.
    if (visited[position * kRowsPerPattern + row]) {
      timing.loopsBack = true;
      break;
    }
    visited[position * kRowsPerPattern + row] = true;
    visit(position, row, timing.seconds);
    int jumpPosition = -1;
    int breakRow = -1;
    for (int channel = 0; channel < module.channels(); ++channel) {
      const Cell& cell = module.at(module.order[position], row, channel);
      // Parameter 0 is ignored, which also keeps the tempo from becoming a zero divisor. Of
      // several settings in a row, the highest channel wins.
      if (cell.command == 0xF && cell.param != 0) {
        (cell.param < 0x20 ? speed : tempo) = cell.param;
      } else if (cell.command == 0xB) {
        jumpPosition = cell.param;
      } else if (cell.command == 0xD) {
        // The parameter is read as two decimal digits, so hex 12 means row 12. The cap at 63 keeps
        // the row inside the pattern.
        int decimal = (cell.param >> 4) * 10 + (cell.param & 0x0F);
        breakRow = decimal > 63 ? 63 : decimal;
      }
    }
    // Added after the cells are read, so a new speed or tempo counts for its own row. At 6 and 125
    // a row lasts 0.12 s.
    timing.seconds += speed * 2.5 / tempo;
    ++timing.rowsPlayed;
    if (jumpPosition >= 0 || breakRow >= 0) {
      // With both effects in a row, the jump picks the position and the break the row, whichever
      // channel comes first.
      position = jumpPosition >= 0 ? jumpPosition : position + 1;
      row = breakRow >= 0 ? breakRow : 0;
    } else if (++row == kRowsPerPattern) {
      row = 0;
      ++position;
    }
  }
  return timing;
}

}  // namespace

SongTiming MeasureSong(const Module& module) {
  return Walk(module, [](int, int, double) {});
}

double PositionStartSeconds(const Module& module, int position) {
  double start = -1;
  Walk(module, [&](int p, int, double seconds) {
    // Keeps the first visit only. A break can enter the position at a later row than 0, and that
    // moment counts.
    if (p == position && start < 0) start = seconds;
  });
  return start;
}

}  // namespace modsource
