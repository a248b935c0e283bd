/*
 * Loads a MOD file into separate DOS memory blocks: one for the header, one for the patterns and
 * one for each sample that has data. The file is read front to back, and each part's size comes
 * from the header, so the header must be read and its form settled first. A nonzero return is an
 * error code, and a failed load gives back whatever it had allocated.
 */
#include "module_blocks.h"

#include "pc/pc.h"

namespace vmk {

namespace {

using namespace mod_layout;

// Reads and fills go in pieces that no DOS call or segment overruns.
constexpr uint16_t ChunkBytes = 0x8000;
constexpr uint16_t ChunkParagraphs = ChunkBytes / 16;

// Rounds up to whole 16-byte paragraphs: 1084 bytes take 68.
uint16_t ParagraphsFor(uint32_t bytes) { return uint16_t((bytes + 15) / 16); }

uint16_t ChunkOf(uint32_t bytes, uint32_t done) {
  return uint16_t(bytes - done < ChunkBytes ? bytes - done : ChunkBytes);
}

bool SameMark(const char* mark, const char* expected, uint16_t length = 4) {
  for (uint16_t i = 0; i < length; ++i)
    if (mark[i] != expected[i]) return false;
  return true;
}

// Other trackers' marks for 1, 2, 3 or 5 to 32 channels.
bool MarksOtherChannelCount(const char mark[4]) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (SameMark(mark, "OCTA") || SameMark(mark, "FLT8") || SameMark(mark, "CD81")) return true;
  // A digit other than 4 before CHN is refused, so 6CHN gives true.
  if (digit(mark[0]) && SameMark(mark + 1, "CHN", 3)) return mark[0] != '4';
  if (digit(mark[0]) && digit(mark[1]) && (SameMark(mark + 2, "CH", 2) || SameMark(mark + 2, "CN", 2)))
    return true;
  if (SameMark(mark, "TDZ", 3) && digit(mark[3])) return mark[3] != '4';
  return false;
}

// A block of `bytes`, cleared, so that a file shorter than its header says
// leaves zeros where its bytes are missing.
uint16_t AllocateCleared(uint32_t bytes, uint16_t& segment) {
  uint16_t largest = 0;
  if (uint16_t error = pc::dos::Allocate(ParagraphsFor(bytes), segment, largest)) return error;
  // Advancing the segment by done / 16 keeps the offset at 0 for each piece, so a block may exceed
  // 64 KB.
  for (uint32_t done = 0; done < bytes; done += ChunkBytes)
    pc::Fill(uint16_t(segment + done / 16), 0, 0, ChunkOf(bytes, done));
  return 0;
}

uint16_t ReadInto(uint16_t handle, uint16_t segment, uint32_t bytes) {
  for (uint32_t done = 0; done < bytes; done += ChunkBytes, segment += ChunkParagraphs) {
    uint16_t count = ChunkOf(bytes, done);
    uint16_t got = 0;
    if (uint16_t error = pc::dos::Read(handle, segment, 0, count, got)) return error;
    // A short read means the file has ended. It is no error: the cleared rest of the block stays
    // silent or empty.
    if (got < count) return 0;
  }
  return 0;
}

uint16_t ReadModule(uint16_t handle, ModuleBlocks& module) {
  if (uint16_t error = AllocateCleared(HeaderBytes31, module.header)) return error;
  if (uint16_t error = ReadInto(handle, module.header, HeaderBytes31)) return error;
  char mark[4];
  for (uint16_t i = 0; i < 4; ++i) mark[i] = char(pc::ReadByte(module.header, uint16_t(SignatureOffset + i)));
  module.thirtyOneSamples = SameMark(mark, "M.K.") || SameMark(mark, "FLT4");
  if (!module.thirtyOneSamples) {
    if (MarksOtherChannelCount(mark)) return InvalidFormat;
    // A 15-sample module: its patterns start right after the shorter header.
    pc::Fill(module.header, HeaderBytes15, 0, HeaderBytes31 - HeaderBytes15);
    uint32_t position = 0;
    if (uint16_t error = pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromStart, HeaderBytes15, position))
      return error;
  }
  uint16_t orders = uint16_t((module.thirtyOneSamples ? SongLengthOffset31 : SongLengthOffset15) + 2);
  uint32_t patternCount = 0;
  // The whole table counts, not just the entries within the song length, because the samples start
  // after the highest pattern listed. Orders 0, 1, 0, 1 and zeros give two patterns.
  for (uint16_t i = 0; i < OrderCount; ++i)
    {
    uint32_t used = pc::ReadByte(module.header, uint16_t(orders + i)) + 1u;
    if (used > patternCount) patternCount = used;
  }
  module.patternBytes = patternCount * PatternBytes;
  if (uint16_t error = AllocateCleared(module.patternBytes, module.patterns)) return error;
  if (uint16_t error = ReadInto(handle, module.patterns, module.patternBytes)) return error;

  int sampleCount = module.thirtyOneSamples ? 31 : 15;
  for (int i = 0; i < sampleCount; ++i) {
    uint16_t field = uint16_t(TitleBytes + i * SampleHeaderBytes + LengthField);
    // The length is in words and is widened before doubling, as 65535 words make 131070 bytes.
    uint32_t bytes = uint32_t(ReadBigEndian(module.header, field)) * 2;
    // An empty sample gets no block; its segment stays 0, which FreeModuleBlocks skips.
    if (bytes == 0) continue;
    if (uint16_t error = AllocateCleared(bytes, module.samples[i])) return error;
    module.sampleBytes[i] = bytes;
    if (uint16_t error = ReadInto(handle, module.samples[i], bytes)) return error;
  }
  return 0;
}

}  // namespace

// The old contents of `module` are overwritten without being freed, so release a loaded module
// first.
uint16_t LoadModuleBlocks(const char* fileName, ModuleBlocks& module) {
  module = ModuleBlocks{};
  uint16_t handle = 0;
  if (uint16_t error = pc::dos::Open(fileName, pc::dos::Access::ReadOnly, handle)) return error;
  uint16_t error = ReadModule(handle, module);
  pc::dos::Close(handle);
  if (error) FreeModuleBlocks(module);
  return error;
}

// Frees in the reverse order of loading, then zeroes the record so that a second call finds
// nothing to free.
void FreeModuleBlocks(ModuleBlocks& module) {
  for (int i = ModuleBlocks::MaxSamples - 1; i >= 0; --i)
    if (module.samples[i]) pc::dos::Free(module.samples[i]);
  if (module.patterns) pc::dos::Free(module.patterns);
  if (module.header) pc::dos::Free(module.header);
  module = ModuleBlocks{};
}

}  // namespace vmk
