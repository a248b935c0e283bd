// Small MOD modules made in the test, in the file forms the kit reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit_test {

struct Cell {
  int row;
  int channel;
  int sample;  // 1-based
  int period;
  int effect = 0;
  int parameter = 0;
};

struct SampleData {
  std::vector<int8_t> data;
  int volume = 64;
  int loopStart = 0;   // in words (bytes in the 15-sample form)
  int loopLength = 0;  // 0: no loop
};

struct ModulePlan {
  std::string mark = "M.K.";  // ignored in the 15-sample form
  bool fifteenSamples = false;
  int channels = 4;
  std::vector<SampleData> samples;
  std::vector<std::vector<Cell>> patterns;
  std::vector<uint8_t> orders;  // the order table's first entries; the rest stay 0
  int songLength = -1;           // -1: all of `orders`
};

std::vector<uint8_t> WriteModule(const ModulePlan& plan);

// A short song: a square-wave lead on channels 0 and 3 (one side) and a
// sawtooth bass on channels 1 and 2 (the other), two patterns.
ModulePlan SongPlan();
// One channel holding a looped four-point cycle of a sine: a tone of
// 3546895 / (4 x period) Hz. libopenmpt plays a period as the nearest note
// of the period table, so take one from the table (856 C-1 ... 113 B-3).
ModulePlan TonePlan(int period);
constexpr double ToneHz(int period) { return 3546895.0 / (4.0 * period); }

// The magazine's own module when it has been built, else SongPlan's.
std::vector<uint8_t> MagazineModule();

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace kit_test
