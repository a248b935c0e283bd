#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace emu {

// DOS's memory arena over conventional memory, in paragraphs. Each block is
// preceded by a one-paragraph header, as DOS's memory control blocks are, so
// sizes and "largest possible" answers come out as DOS gives them.
class DosMemory {
 public:
  struct Block {
    uint16_t segment;     // first paragraph the owner may use
    uint16_t paragraphs;
  };

  DosMemory(uint16_t firstSegment, uint16_t endSegment);

  // Results are 0 or the DOS error code; `largest` is set on a refusal for
  // lack of memory.
  uint16_t allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest);
  uint16_t resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);
  uint16_t free(uint16_t segment);

  uint16_t largestFree() const;
  const std::vector<Block>& blocks() const { return blocks_; }

 private:
  // Paragraphs a block at `segment` could grow to, up to the next block.
  uint32_t roomAt(size_t index) const;

  uint16_t first_;
  uint16_t end_;
  std::vector<Block> blocks_;  // sorted by segment
};

}  // namespace emu
