/*
 * Reads the header into a temporary DOS block, decides which of two layouts it has and copies the
 * values into the Module and the caller's headers. The long layout is tried first; without a known
 * signature the file is rewound and read again as the short one, and the channel count and volume
 * scale set by LoadModule stay. The file position is then where ReadPatterns goes on.
 */
#include "loader_steps.h"
#include "pc/pc.h"

namespace gus {

namespace {

constexpr uint16_t LongHeaderBytes = 1084;   // 31 sample headers and the signature
constexpr uint16_t ShortHeaderBytes = 600;   // 15 sample headers
// Rounded up to whole paragraphs: (1084 + 15) / 16 = 68, or 1088 bytes.
constexpr uint16_t HeaderParagraphs = (LongHeaderBytes + 15) / 16;
constexpr uint16_t SampleHeaderBytes = 30;
constexpr uint16_t FirstSampleHeader = 20;
constexpr uint16_t SignatureOffset = 1080;

struct Signature {
  char text[4];
  uint16_t channelCount;
  uint16_t volumeScale;
};

constexpr Signature Signatures[] = {
    {{'M', '.', 'K', '.'}, 4, 64},
    {{'F', 'L', 'T', '4'}, 4, 64},
    {{'6', 'C', 'H', 'N'}, 6, 48},
    {{'8', 'C', 'H', 'N'}, 8, 32},
    {{'O', 'C', 'T', 'A'}, 8, 32},
};

uint16_t BigEndianWord(uint16_t segment, uint16_t offset) {
  return uint16_t((pc::ReadByte(segment, offset) << 8) | pc::ReadByte(segment, uint16_t(offset + 1)));
}

const Signature* FindSignature(uint16_t header) {
  for (const Signature& signature : Signatures) {
    bool same = true;
    for (uint16_t i = 0; i < 4; ++i)
      same = same && pc::ReadByte(header, uint16_t(SignatureOffset + i)) == uint8_t(signature.text[i]);
    if (same) return &signature;
  }
  return nullptr;
}

void CopySampleHeaders(uint16_t header, uint16_t count, SampleHeader (&headers)[MaxSamples]) {
  for (uint16_t n = 0; n < count; ++n) {
    // The first 22 bytes of a header are passed over: for n = 1, at is 50 and the length word lies
    // at 72.
    uint16_t at = uint16_t(FirstSampleHeader + n * SampleHeaderBytes);
    headers[n].lengthWords = BigEndianWord(header, uint16_t(at + 22));
    headers[n].finetune = pc::ReadByte(header, uint16_t(at + 24));
    headers[n].volume = pc::ReadByte(header, uint16_t(at + 25));
    headers[n].loopStart = BigEndianWord(header, uint16_t(at + 26));
    headers[n].loopLength = BigEndianWord(header, uint16_t(at + 28));
  }
}

// Every order table entry counts, also those after the song length: the file
// holds the patterns they name.
uint16_t CountPatterns(const Module& module) {
  // An all-zero table still counts one pattern; an entry of 255 gives 256, which needs more than 8
  // bits.
  uint16_t highest = 0;
  for (uint8_t pattern : module.OrderTable)
    if (pattern > highest) highest = pattern;
  return uint16_t(highest + 1);
}

}  // namespace

bool ReadModuleHeader(Module& module, SampleHeader (&headers)[MaxSamples]) {
  // DOS reads go to far memory, so the header passes through a small block
  // that is given back before the pattern block is taken.
  uint16_t header = 0;
  uint16_t largest = 0;
  if (pc::dos::Allocate(HeaderParagraphs, header, largest) != 0) return false;

  ReadZeroFilled(module.FileHandle, header, 0, LongHeaderBytes);
  uint16_t songLengthAt = 950;
  uint16_t sampleCount = MaxSamples;
  module.ThirtyOneSamples = 1;
  if (const Signature* signature = FindSignature(header)) {
    module.ChannelCount = signature->channelCount;
    module.VolumeScale = signature->volumeScale;
  } else {
    // The long read has gone past the end of the short header, so the position must return to 0
    // first.
    uint32_t position = 0;
    pc::dos::MoveFilePointer(module.FileHandle, pc::dos::Seek::FromStart, 0, position);
    ReadZeroFilled(module.FileHandle, header, 0, ShortHeaderBytes);
    module.ThirtyOneSamples = 0;
    songLengthAt = 470;
    sampleCount = ShortFormSamples;
  }

  module.SongLength = pc::ReadByte(header, songLengthAt);
  module.RestartPosition = pc::ReadByte(header, uint16_t(songLengthAt + 1));
  // All 128 entries exist in both layouts: the table ends at 952 + 128 = 1080, just before the
  // signature, or at 472 + 128 = 600, the short header's end.
  for (uint16_t i = 0; i < OrderTableSize; ++i)
    module.OrderTable[i] = pc::ReadByte(header, uint16_t(songLengthAt + 2 + i));
  module.PatternCount = CountPatterns(module);
  CopySampleHeaders(header, sampleCount, headers);
  pc::dos::Free(header);
  return true;
}

}  // namespace gus
