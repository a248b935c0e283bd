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
