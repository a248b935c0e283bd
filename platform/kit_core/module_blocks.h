#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace vmk {

// A module as the kit holds it: DOS blocks of the bound machine, one for the
// header, one for all patterns and one for each sample that has data.
struct ModuleBlocks {
  static constexpr int MaxSamples = 31;
  bool thirtyOneSamples = false;
  uint16_t header = 0;  // segment, 0 when nothing is loaded
  uint16_t patterns = 0;
  uint32_t patternBytes = 0;
  uint16_t samples[MaxSamples] = {};  // segment, 0 for a sample without data
  uint32_t sampleBytes[MaxSamples] = {};
};

// The MOD file's layout, as the kit reads it.
namespace mod_layout {
constexpr uint16_t HeaderBytes31 = 1084;
constexpr uint16_t HeaderBytes15 = 600;
constexpr uint16_t SignatureOffset = 1080;
constexpr uint16_t TitleBytes = 20;
constexpr uint16_t SampleHeaderBytes = 30;
// Fields of a sample header.
constexpr uint16_t LengthField = 22;
constexpr uint16_t FinetuneField = 24;
constexpr uint16_t VolumeField = 25;
constexpr uint16_t LoopStartField = 26;
constexpr uint16_t LoopLengthField = 28;
// The song length, then the restart position and the order table.
constexpr uint16_t SongLengthOffset31 = 950;
constexpr uint16_t SongLengthOffset15 = 470;
constexpr uint16_t OrderCount = 128;
constexpr uint32_t PatternBytes = 64 * 4 * 4;
}  // namespace mod_layout

// The MOD file's words are big-endian.
inline uint16_t ReadBigEndian(uint16_t segment, uint16_t offset) {
  return uint16_t(pc::ReadByte(segment, offset) << 8 | pc::ReadByte(segment, uint16_t(offset + 1)));
}

// DOS's "invalid format": the load's answer for a file that is not one of the
// kit's forms.
constexpr uint16_t InvalidFormat = 0x0B;

// Reads the module file into new blocks: a 31-sample module when the
// signature at 1080 is "M.K." or "FLT4", refused when it marks another
// channel count, a 15-sample module otherwise. Returns 0 or the DOS error
// code; after a failure nothing stays allocated.
uint16_t LoadModuleBlocks(const char* fileName, ModuleBlocks& module);
// Gives every block back, in the reverse order of the load.
void FreeModuleBlocks(ModuleBlocks& module);

}  // namespace vmk
