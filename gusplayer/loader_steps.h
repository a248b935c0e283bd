// The steps of LoadModule, each reading its part of the open module file.
#pragma once

#include <cstdint>

#include "gus_card.h"
#include "loaded_module.h"

namespace gus {

constexpr uint16_t ShortFormSamples = 15;

// A sample header's fields as the file holds them.
struct SampleHeader {
  uint16_t lengthWords = 0;
  uint8_t finetune = 0;
  uint8_t volume = 0;
  uint16_t loopStart = 0;   // words in the 31-sample form, bytes in the 15-sample form
  uint16_t loopLength = 0;
};

// Recognises the form, keeps the song length, restart position, order table and
// pattern count, and copies the sample headers out. Leaves the file at the
// pattern data. False when DOS has no memory for the header.
bool ReadModuleHeader(Module& module, SampleHeader (&headers)[MaxSamples]);
// Reads all patterns into a new PatternBlock. False when DOS refuses the block.
bool ReadPatterns(Module& module);
// Writes every sample into card memory and fills the SampleTable. False when
// DOS refuses the SampleBuffer.
bool UploadSamples(Module& module, const GusCard& card, const SampleHeader (&headers)[MaxSamples]);

// A DOS read of `count` bytes to segment:offset; the bytes the file does not
// hold read as zero.
void ReadZeroFilled(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count);
// Moves the file position `count` bytes on.
void SkipBytes(uint16_t handle, uint32_t count);

}  // namespace gus
