#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vmk {

// A module as the kit holds it: DOS blocks of the bound machine, one for the
// header, one for all patterns and one for each sample that has data.
struct ModuleBlocks {
  static constexpr int MaxSamples = 31;
  bool thirtyOneSamples = false;
  uint16_t header = 0;  // segment, 0 when nothing is loaded
  uint16_t patterns = 0;
  uint32_t patternBytes = 0;
  std::array<uint16_t, MaxSamples> samples{};  // segment, 0 for a sample without data
  std::array<uint32_t, MaxSamples> sampleBytes{};
};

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

// The loaded module as one 31-sample, 4-channel module file, for the mixer.
std::vector<uint8_t> ModuleImage(const ModuleBlocks& module);

}  // namespace vmk
