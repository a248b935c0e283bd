// The in-memory form of a MOD module: the fields exactly as the file stores them.
// The parser, writer, reader, dump and song-length code all meet here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace modsource {

enum class ModuleFormat { MK, FLT4, SixChn, EightChn, Octa, FifteenSample };

struct FormatInfo {
  ModuleFormat format;
  std::string_view name;       // as written after `format` in a source
  std::string_view signature;  // bytes 1080..1083, empty for the 15-sample form
  int channels;
  int sampleCount;
};

const FormatInfo& InfoOf(ModuleFormat format);
// nullptr when the name is none of the source names.
const FormatInfo* FormatByName(std::string_view name);
const std::array<FormatInfo, 6>& AllFormats();

inline constexpr int kRowsPerPattern = 64;
inline constexpr int kOrderTableSize = 128;
inline constexpr int kTitleSize = 20;
inline constexpr int kSampleNameSize = 22;
// The player keeps byte lengths in 16 bits, so the longest sample it can hold.
inline constexpr int kMaxSampleBytes = 65534;

// Finetune-0 periods of the notes C-1 .. B-3 (note index 0..35).
inline constexpr std::array<std::uint16_t, 36> kPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

struct Cell {
  std::uint16_t period = 0;  // 12 bits
  std::uint8_t sample = 0;
  std::uint8_t command = 0;  // 4 bits
  std::uint8_t param = 0;
  bool operator==(const Cell&) const = default;
};

struct Pattern {
  std::vector<Cell> cells;  // kRowsPerPattern rows of `channels` cells, channel 0 first
};

struct Sample {
  std::string name;
  std::vector<std::int8_t> data;  // even size: the header counts words
  std::uint8_t finetune = 0;
  std::uint8_t volume = 0;
  // In file units: words in the 31-sample forms, bytes in the 15-sample form.
  std::uint16_t loopStart = 0;
  std::uint16_t loopLength = 0;
};

struct Module {
  std::string title;
  ModuleFormat format = ModuleFormat::MK;
  std::vector<Sample> samples;  // sampleCount entries, sample 1 first
  std::uint8_t songLength = 0;
  std::uint8_t restartPosition = 0;
  std::array<std::uint8_t, kOrderTableSize> order{};
  std::vector<Pattern> patterns;  // as many as the order table asks for

  int channels() const { return InfoOf(format).channels; }
  const Cell& at(int pattern, int row, int channel) const {
    return patterns[pattern].cells[row * channels() + channel];
  }
};

// Number of patterns the file holds: one more than the largest order table entry.
int PatternCountFor(const std::array<std::uint8_t, kOrderTableSize>& order);

// The loop fields a sample without a loop carries, in file units.
std::uint16_t NoLoopLength(ModuleFormat format);
// Bytes per loop field unit: 2 for the 31-sample forms, 1 for the 15-sample form.
int LoopUnitBytes(ModuleFormat format);

}  // namespace modsource
