#include "loader_steps.h"
#include "pc/pc.h"

namespace gus {

namespace {

constexpr uint16_t SampleBufferParagraphs = 0x1000;
// The byte length and every offset into a sample are 16-bit, and one DOS read
// fills the buffer: longer samples are cut to this.
constexpr uint32_t LongestSampleBytes = 0xFFFF;
// One- and two-word samples are only the tracker's placeholders.
constexpr uint16_t LongestEmptySampleWords = 2;

// Each sample is followed by a copy of its last byte, so the card's
// interpolation at the end blends with the sample itself.
void WriteSample(Module& module, const GusCard& card, uint16_t length) {
  uint32_t cursor = module.DramCursor;
  for (uint16_t i = 0; i < length; ++i) WriteDram(card, cursor++, pc::ReadByte(module.SampleBuffer, i));
  WriteDram(card, cursor++, pc::ReadByte(module.SampleBuffer, uint16_t(length - 1)));
  module.DramCursor = cursor;
}

// Reads one sample's data and puts it into card memory; returns its length in
// bytes, 0 when it is empty or no longer fits. The file is left after the
// sample's data in every case.
uint16_t TakeSample(Module& module, const GusCard& card, const SampleHeader& header,
                    SampleEntry& entry) {
  uint32_t fileBytes = uint32_t(header.lengthWords) * 2;
  uint32_t length = fileBytes < LongestSampleBytes ? fileBytes : LongestSampleBytes;
  bool fits = module.DramCursor + length + 1 <= CardMemoryBytes;
  if (header.lengthWords <= LongestEmptySampleWords || !fits) {
    SkipBytes(module.FileHandle, fileBytes);
    return 0;
  }
  ReadZeroFilled(module.FileHandle, module.SampleBuffer, 0, uint16_t(length));
  SkipBytes(module.FileHandle, fileBytes - length);
  entry.dramAddress = module.DramCursor;
  WriteSample(module, card, uint16_t(length));
  return uint16_t(length);
}

// The loop as bytes, kept inside the sample: a loop start at or past the end
// leaves no loop.
void SetLoop(const Module& module, const SampleHeader& header, SampleEntry& entry) {
  uint32_t start = header.loopStart;
  uint32_t length = header.loopLength;
  if (module.ThirtyOneSamples) {
    start *= 2;
    length *= 2;
  }
  if (start > entry.length) {
    start = entry.length;
    length = 0;
  } else if (start + length > entry.length) {
    length = entry.length - start;
  }
  entry.loopStart = uint16_t(start);
  entry.loopLength = uint16_t(length);
}

}  // namespace

bool UploadSamples(Module& module, const GusCard& card, const SampleHeader (&headers)[MaxSamples]) {
  uint16_t largest = 0;
  if (pc::dos::Allocate(SampleBufferParagraphs, module.SampleBuffer, largest) != 0) return false;
  module.DramCursor = 0;
  uint16_t sampleCount = module.ThirtyOneSamples ? MaxSamples : ShortFormSamples;
  for (uint16_t n = 0; n < sampleCount; ++n) {
    SampleEntry& entry = module.SampleTable[n];
    entry.length = TakeSample(module, card, headers[n], entry);
    // Only 0..15 select a period table row; the high nibble is not part of the field.
    entry.finetune = uint16_t(headers[n].finetune & 0x0F);
    entry.volume = headers[n].volume;
    SetLoop(module, headers[n], entry);
  }
  pc::dos::Free(module.SampleBuffer);
  module.SampleBuffer = 0;
  return true;
}

}  // namespace gus
