/*
 * Hands out paragraphs of a fixed segment range from a sorted list of the blocks in use. Free
 * space is not stored: it is whatever lies between one block's end and the next block's header, so
 * each search walks the gaps.
 */
#include "dos_memory.h"

#include <algorithm>

namespace emu {

namespace {
constexpr uint16_t InsufficientMemory = 8;
constexpr uint16_t InvalidBlock = 9;
}  // namespace

DosMemory::DosMemory(uint16_t firstSegment, uint16_t endSegment)
    : first_(firstSegment), end_(endSegment) {}

uint32_t DosMemory::roomAt(size_t index) const {
  // The next block's header, one paragraph before its segment, is the limit.
  uint32_t limit = index + 1 < blocks_.size() ? blocks_[index + 1].segment - 1u : end_;
  return limit - blocks_[index].segment;
}

uint16_t DosMemory::largestFree() const {
  uint32_t best = 0;
  uint32_t cursor = first_;  // next free paragraph (a header goes here)
  for (const Block& block : blocks_) {
    uint32_t header = block.segment - 1u;
    if (header > cursor) best = std::max(best, header - cursor - 1);
    cursor = block.segment + uint32_t(block.paragraphs);
  }
  if (end_ > cursor) best = std::max(best, uint32_t(end_) - cursor - 1);
  return uint16_t(std::min<uint32_t>(best, 0xFFFF));
}

// First fit, as DOS's default strategy.
uint16_t DosMemory::allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
  uint32_t cursor = first_;
  size_t index = 0;
  for (; index <= blocks_.size(); ++index) {
    uint32_t limit = index < blocks_.size() ? blocks_[index].segment - 1u : end_;
    // The first test keeps the unsigned subtraction from wrapping; the extra 1 pays for the new
    // block's header.
    if (limit > cursor && limit - cursor - 1 >= paragraphs) break;
    if (index < blocks_.size()) cursor = blocks_[index].segment + uint32_t(blocks_[index].paragraphs);
  }
  // An index equal to the block count means the gap after the last block fits; one more means
  // nothing did.
  if (index > blocks_.size()) {
    largest = largestFree();
    return InsufficientMemory;
  }
  // With the cursor at 100h the header takes 100h and the owner gets 101h.
  segment = uint16_t(cursor + 1);
  // Inserting at the gap's index keeps the list sorted, which the gap arithmetic relies on.
  blocks_.insert(blocks_.begin() + long(index), Block{segment, paragraphs});
  return 0;
}

uint16_t DosMemory::resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
  auto it = std::find_if(blocks_.begin(), blocks_.end(),
                         [segment](const Block& b) { return b.segment == segment; });
  if (it == blocks_.end()) return InvalidBlock;
  uint32_t room = roomAt(size_t(it - blocks_.begin()));
  // A refused resize leaves the block at its old size.
  if (paragraphs > room) {
    largest = uint16_t(std::min<uint32_t>(room, 0xFFFF));
    return InsufficientMemory;
  }
  it->paragraphs = paragraphs;
  return 0;
}

uint16_t DosMemory::free(uint16_t segment) {
  auto it = std::find_if(blocks_.begin(), blocks_.end(),
                         [segment](const Block& b) { return b.segment == segment; });
  if (it == blocks_.end()) return InvalidBlock;
  // Erasing the entry is enough to join its space with free neighbours.
  blocks_.erase(it);
  return 0;
}

}  // namespace emu
