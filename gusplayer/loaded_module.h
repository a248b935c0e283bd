// The module as loaded: what the sequencer reads from main memory and where
// each sample lies in card memory.
#pragma once

#include <cstdint>

#include "gus_card.h"

namespace gus {

constexpr uint16_t MaxSamples = 31;
constexpr uint16_t OrderTableSize = 128;
constexpr uint16_t RowsPerPattern = 64;
constexpr uint16_t CellBytes = 4;
// The card's memory, 1 MB; a sample that does not fit is left out.
constexpr uint32_t CardMemoryBytes = 0x100000;

// LoadError values.
enum LoadErrorCode : uint16_t {
  LoadOk = 0,
  LoadFileNotOpened = 1,
  LoadNoMemory = 3,
};

struct SampleEntry {
  uint32_t dramAddress = 0;  // card address of the first byte (bits 0..23)
  uint16_t length = 0;       // bytes; 0 for an empty sample
  uint16_t finetune = 0;     // 0..15
  uint16_t volume = 0;       // the header's volume byte
  uint16_t loopStart = 0;    // bytes from the sample's start, at most length
  uint16_t loopLength = 0;   // bytes; loopStart + loopLength never exceeds length
};

struct Module {
  uint16_t ChannelCount = 4;   // 4, 6 or 8
  uint16_t VolumeScale = 64;   // 64, 48 or 32
  uint8_t SongLength = 0;
  uint8_t RestartPosition = 0;
  uint8_t OrderTable[OrderTableSize] = {};
  // Segment of the DOS block with all pattern data as in the file; 0 while none.
  uint16_t PatternBlock = 0;
  // Largest order table entry + 1, up to 256 patterns.
  uint16_t PatternCount = 0;
  SampleEntry SampleTable[MaxSamples] = {};  // by sample number - 1
  uint32_t DramCursor = 0;     // where the next sample goes in card memory
  uint16_t SampleBuffer = 0;   // 64 KB DOS block, alive during the sample pass
  uint16_t LoadError = LoadOk;
  uint16_t FileHandle = 0;     // while the file is open
  uint8_t ThirtyOneSamples = 0;
};

// Reads a module file (a zero-terminated DOS path) into main memory and card
// memory. The outcome is in module.LoadError. GusInit must have run on `card`.
void LoadModule(Module& module, const GusCard& card, const char* fileName);

}  // namespace gus
