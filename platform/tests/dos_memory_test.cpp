/*
 * Tests the DOS memory arena on its own, without a machine. Sizes and addresses are in paragraphs,
 * the arena's end is exclusive, and each block is preceded by a one-paragraph header that counts
 * against the space. The fixed cases check exact limits and error codes; the last test checks the
 * layout after every step of a long random run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "emu/dos_memory.h"
#include "pc/pc.h"

namespace {

TEST(DosMemory, ResizeToFfffIsRefusedWithTheLargestPossibleSize) {
  emu::DosMemory arena(0x1000, 0x9000);
  uint16_t block = 0, largest = 0;
  ASSERT_EQ(arena.allocate(0x100, block, largest), 0);
  EXPECT_EQ(block, 0x1001);  // after its one-paragraph header
  EXPECT_EQ(arena.resize(block, 0xFFFF, largest), pc::dos::InsufficientMemory);
  EXPECT_EQ(largest, 0x9000 - 0x1001);
  EXPECT_EQ(arena.resize(block, largest, largest), 0);
}

TEST(DosMemory, ResizeIsLimitedByTheNextBlock) {
  emu::DosMemory arena(0x1000, 0x9000);
  uint16_t a = 0, b = 0, largest = 0;
  ASSERT_EQ(arena.allocate(0x100, a, largest), 0);
  ASSERT_EQ(arena.allocate(0x100, b, largest), 0);
  // Block a fills 1001h to 1100h and b's header sits at 1101h, so a cannot grow by even one
  // paragraph. After shrinking to 80h it can take back the space up to that header, and no more.
  EXPECT_EQ(arena.resize(a, 0x101, largest), pc::dos::InsufficientMemory);
  EXPECT_EQ(largest, 0x100);
  EXPECT_EQ(arena.resize(a, 0x80, largest), 0);
  EXPECT_EQ(arena.resize(a, 0x100, largest), 0);
}

TEST(DosMemory, AllocationFailsCleanlyWhenMemoryRunsOut) {
  emu::DosMemory arena(0x1000, 0x1100);
  uint16_t block = 0, largest = 0;
  ASSERT_EQ(arena.allocate(0x80, block, largest), 0);
  // A recognisable value, to show that a refused allocation leaves the caller's segment variable
  // untouched.
  uint16_t refused = 0xBEEF;
  EXPECT_EQ(arena.allocate(0x80, refused, largest), pc::dos::InsufficientMemory);
  EXPECT_EQ(refused, 0xBEEF);
  // The first block takes 80h + 1 of the 100h paragraphs. Of the 7Fh left, one must hold the new
  // header, so 7Eh is the most on offer.
  EXPECT_EQ(largest, 0x100 - 0x81 - 1);
  EXPECT_EQ(arena.blocks().size(), 1u);
}

TEST(DosMemory, FreedBlocksAreReusedAndBadSegmentsRefused) {
  emu::DosMemory arena(0x1000, 0x9000);
  uint16_t a = 0, b = 0, c = 0, largest = 0;
  arena.allocate(0x200, a, largest);
  arena.allocate(0x200, b, largest);
  EXPECT_EQ(arena.free(a), 0);
  EXPECT_EQ(arena.free(a), pc::dos::InvalidBlock);
  // 1234h falls inside block b, which starts at 1202h; only a block's exact start is accepted.
  EXPECT_EQ(arena.free(0x1234), pc::dos::InvalidBlock);
  EXPECT_EQ(arena.resize(0x1234, 1, largest), pc::dos::InvalidBlock);
  ASSERT_EQ(arena.allocate(0x100, c, largest), 0);
  EXPECT_EQ(c, a);
}

TEST(DosMemory, RandomTrafficNeverOverlapsOrLeavesTheArena) {
  constexpr uint16_t first = 0x0800, end = 0xA000;
  emu::DosMemory arena(first, end);
  // The fixed seed makes every run take the same steps, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<uint16_t> live;
  for (int step = 0; step < 5000; ++step) {
    uint16_t largest = 0;
    int action = int(random() % 3);
    // An empty list forces an allocation, which also keeps the modulo by live.size() below from
    // dividing by zero.
    if (action == 0 || live.empty()) {
      uint16_t segment = 0;
      uint16_t want = uint16_t(1 + random() % 0x1800);
      if (arena.allocate(want, segment, largest) == 0) live.push_back(segment);
      else EXPECT_LT(largest, want);
    } else if (action == 1) {
      size_t pick = random() % live.size();
      EXPECT_EQ(arena.free(live[pick]), 0);
      live.erase(live.begin() + long(pick));
    } else {
      uint16_t want = uint16_t(1 + random() % 0x2000);
      if (arena.resize(live[random() % live.size()], want, largest) != 0) EXPECT_LT(largest, want);
    }
    // The cursor is the first paragraph after the previous block. The header takes at least that
    // one, so the next segment must be strictly greater; this also requires blocks() to be in
    // address order. 32 bits keep the sum from wrapping.
    uint32_t cursor = first;
    for (const auto& block : arena.blocks()) {
      ASSERT_GT(uint32_t(block.segment), cursor) << "header overlaps the block before";
      cursor = uint32_t(block.segment) + block.paragraphs;
      ASSERT_LE(cursor, end);
    }
  }
}

}  // namespace
