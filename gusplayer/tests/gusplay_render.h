// A module played headless for a while, with what the sequencer did on the
// way: the sound, each note started by a row, and when each order position
// began.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "player_modules.h"

namespace gustest {

// A note as the row tick left it for the voice pass.
struct NoteStart {
  uint32_t call;
  uint16_t sample;
  uint16_t frequency;
  uint16_t offset;
  uint16_t volume;
  uint16_t sampleEnd;
};

struct Render {
  uint16_t loadError = 0;
  std::vector<int32_t> mono;                  // left + right, from the start on
  std::vector<std::vector<NoteStart>> notes;  // per channel
  std::map<int, std::pair<int, double>> positionStarts;  // position -> first row, seconds after row 0
};

double SecondsOfCall(uint32_t call);
Render RenderModuleFile(const std::string& path, double seconds);

// The module with every channel but one holding no notes and no samples; the
// commands stay, so the song keeps its course.
Module OnlyChannel(Module module, int keep);

int32_t PeakIn(const std::vector<int32_t>& mono, long from, long to);

}  // namespace gustest
