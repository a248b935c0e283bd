#include "mz_executable.h"

#include <gtest/gtest.h>

namespace {

uint16_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

TEST(MzExecutable, HeaderDescribesTheLoadModule) {
  // 40 paragraphs of far data, then a data group whose stack ends at 5000h.
  std::vector<uint8_t> module(1000, 0xAA);
  std::vector<uint32_t> relocations = {0x10, 0x123};
  mz::Layout layout{40, 0x0000, 0x5000, 40 * 16 + 0x5000};
  mz::Executable exe = mz::BuildExecutable(module, relocations, layout);
  ASSERT_EQ(exe.problem, "");
  const std::vector<uint8_t>& b = exe.bytes;
  ASSERT_EQ(b.size(), 48u + module.size());  // 28 + 8 bytes of header: three paragraphs
  EXPECT_EQ(b[0], 'M');
  EXPECT_EQ(b[1], 'Z');
  EXPECT_EQ(Word(b, 0x02), 1048 % 512);  // bytes in the last page
  EXPECT_EQ(Word(b, 0x04), 3);           // pages
  EXPECT_EQ(Word(b, 0x06), 2);           // relocations
  EXPECT_EQ(Word(b, 0x08), 3);           // header paragraphs
  EXPECT_EQ(Word(b, 0x0A), (40 * 16 + 0x5000 - 1000 + 15) / 16);  // memory beyond the file
  EXPECT_EQ(Word(b, 0x0C), 0xFFFF);
  EXPECT_EQ(Word(b, 0x0E), 40);      // SS
  EXPECT_EQ(Word(b, 0x10), 0x5000);  // SP
  EXPECT_EQ(Word(b, 0x14), 0x0000);  // IP
  EXPECT_EQ(Word(b, 0x16), 40);      // CS
  EXPECT_EQ(Word(b, 0x18), 0x1C);    // where the table starts
  // Each entry as offset, then segment, of the word in the load module.
  EXPECT_EQ(Word(b, 0x1C), 0x0);
  EXPECT_EQ(Word(b, 0x1E), 0x1);
  EXPECT_EQ(Word(b, 0x20), 0x3);
  EXPECT_EQ(Word(b, 0x22), 0x12);
  EXPECT_EQ(b[47], 0x00);  // the header's padding
  EXPECT_EQ(b[48], 0xAA);
}

TEST(MzExecutable, FullLastPageCountsAsFull) {
  std::vector<uint8_t> module(512 - 32);
  mz::Executable exe = mz::BuildExecutable(module, {}, {0, 0, 0x100, 0x200});
  ASSERT_EQ(exe.problem, "");
  EXPECT_EQ(Word(exe.bytes, 0x02), 0);
  EXPECT_EQ(Word(exe.bytes, 0x04), 1);
}

struct Refusal {
  const char* name;
  size_t moduleBytes;
  std::vector<uint32_t> relocations;
  mz::Layout layout;
};

class MzRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(MzRefusals, GiveAProblemAndNoBytes) {
  std::vector<uint8_t> module(GetParam().moduleBytes);
  mz::Executable exe = mz::BuildExecutable(module, GetParam().relocations, GetParam().layout);
  EXPECT_NE(exe.problem, "");
  EXPECT_TRUE(exe.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MzRefusals,
    ::testing::Values(Refusal{"RelocationPastTheEnd", 100, {99}, {0, 0, 0x100, 0x100}},
                      Refusal{"GroupOver64KB", 100, {}, {0, 0, 0x10000, 0x10000}},
                      Refusal{"MemoryEndsInsideTheFile", 100, {}, {0, 0, 0x10, 0x10}},
                      Refusal{"LargerThan640KB", 0xA0001, {}, {0, 0, 0x100, 0xA1000}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
