/*
 * Builds a DOS program's bytes from a linked load module: the MZ header, its relocation table,
 * then the module. The inputs are checked first, and a refusal returns with `problem` set and
 * `bytes` empty. The header starts as zeros and is patched by offset, so fields not written stay
 * 0.
 */
#include "mz_executable.h"

namespace mz {

namespace {

constexpr uint32_t ParagraphBytes = 16;
constexpr uint32_t PageBytes = 512;
constexpr uint32_t HeaderFixedBytes = 0x1C;
// The largest load module a 640 KB machine can take, with room for DOS.
constexpr uint32_t LargestLoadModule = 0xA0000;

// Rounds up: 16 bytes give 1, 17 give 2.
uint32_t Paragraphs(uint32_t bytes) { return (bytes + ParagraphBytes - 1) / ParagraphBytes; }

// Low byte first; bits above 16 are dropped, and `bytes` must already reach `at + 1`.
void PutWord(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value) {
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(value >> 8);
}

std::string CheckInputs(std::span<const uint8_t> loadModule, std::span<const uint32_t> relocations,
                        const Layout& layout) {
  if (loadModule.size() > LargestLoadModule) return "the load module is larger than 640 KB";
  if (relocations.size() > 0xFFFF) return "more than 65535 relocations";
  // The size is compared first so the subtraction cannot wrap. In a 100-byte module, 98 is the
  // last offset whose word fits.
  for (uint32_t offset : relocations)
    if (offset > loadModule.size() || loadModule.size() - offset < 2)
      return "a relocation lies outside the load module";
  if (layout.groupParagraph > 0xFFFF || layout.entryOffset > 0xFFFF || layout.stackTop > 0xFFFF)
    return "the data group lies outside the first 1 MB or is larger than 64 KB";
  // Must come before the next test, whose unsigned subtraction would wrap.
  if (layout.memoryEnd < loadModule.size()) return "the program's memory ends inside its file";
  if (Paragraphs(layout.memoryEnd - uint32_t(loadModule.size())) > 0xFFFF)
    return "the program needs more memory than a header can ask for";
  return {};
}

}  // namespace

Executable BuildExecutable(std::span<const uint8_t> loadModule,
                           std::span<const uint32_t> relocations, const Layout& layout) {
  Executable result;
  result.problem = CheckInputs(loadModule, relocations, layout);
  if (!result.problem.empty()) return result;

  // Two relocations make 28 + 8 = 36 bytes, so 3 paragraphs; the module then starts at byte 48.
  uint32_t headerParagraphs = Paragraphs(HeaderFixedBytes + 4 * uint32_t(relocations.size()));
  uint32_t headerBytes = headerParagraphs * ParagraphBytes;
  uint32_t fileBytes = headerBytes + uint32_t(loadModule.size());
  std::vector<uint8_t>& bytes = result.bytes;
  bytes.assign(headerBytes, 0);
  bytes[0] = 'M';
  bytes[1] = 'Z';
  // Bytes used in the last page, 0 when it is full: a 1000-byte file gives 488 here and 2 pages
  // below.
  PutWord(bytes, 0x02, fileBytes % PageBytes);
  PutWord(bytes, 0x04, (fileBytes + PageBytes - 1) / PageBytes);
  PutWord(bytes, 0x06, uint32_t(relocations.size()));
  PutWord(bytes, 0x08, headerParagraphs);
  PutWord(bytes, 0x0A, Paragraphs(layout.memoryEnd - uint32_t(loadModule.size())));
  // The most extra paragraphs wanted: DOS gives the largest block it has.
  PutWord(bytes, 0x0C, 0xFFFF);
  // SS here and CS below share one paragraph, so `stackTop` and `entryOffset` count from the same
  // base.
  PutWord(bytes, 0x0E, layout.groupParagraph);
  PutWord(bytes, 0x10, layout.stackTop);
  PutWord(bytes, 0x14, layout.entryOffset);
  PutWord(bytes, 0x16, layout.groupParagraph);
  PutWord(bytes, 0x18, HeaderFixedBytes);
  // Each entry names its word as segment:offset from the load module's start;
  // a small offset keeps the segment part as large as it can be.
  for (size_t i = 0; i < relocations.size(); ++i) {
    uint32_t at = HeaderFixedBytes + 4 * uint32_t(i);
    // Offset 0x12345 becomes 1234:0005.
    PutWord(bytes, at, relocations[i] % ParagraphBytes);
    PutWord(bytes, at + 2, relocations[i] / ParagraphBytes);
  }
  bytes.insert(bytes.end(), loadModule.begin(), loadModule.end());
  return result;
}

}  // namespace mz
