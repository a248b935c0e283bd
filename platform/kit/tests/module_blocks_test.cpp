/*
 * Writes modules from a plan, loads them with LoadModuleBlocks and compares the DOS memory blocks,
 * or the file image rebuilt from them, with the bytes written. Tests whose load succeeds free the
 * blocks again; those whose load fails check that the largest free block is what it was before the
 * call. The machine is made first in each test, since the memory and files used belong to it.
 */
#include <gtest/gtest.h>

#include "kit/openmpt_mixer.h"
#include "kit_core/module_blocks.h"
#include "kit_machine.h"
#include "pc/pc.h"
#include "test_module.h"

namespace {

using kit_test::KitMachine;
using kit_test::ModulePlan;
using vmk::ModuleBlocks;

// Four patterns, the last one named only after the song's end; samples of
// 3000 bytes, none, one word, and 20 bytes.
ModulePlan FourPatternPlan() {
  ModulePlan plan;
  kit_test::SampleData big, none, tiny, small;
  // The values wrap to a signed byte: i = 19 gives 133, stored as -123.
  for (int i = 0; i < 3000; ++i) big.data.push_back(int8_t(i * 7));
  tiny.data = {5, -5};
  for (int i = 0; i < 20; ++i) small.data.push_back(int8_t(100 - i));
  small.loopStart = 2;
  small.loopLength = 6;
  plan.samples = {big, none, tiny, small};
  // Pattern p gets one cell that differs from the other patterns' cells, so patterns loaded in the
  // wrong order show in the comparison.
  for (int p = 0; p < 4; ++p) plan.patterns.push_back({{p, p % 4, 1 + p % 4, 428 - p}});
  plan.orders = {0, 2, 1, 0, 0, 3};
  plan.songLength = 2;
  return plan;
}

uint16_t LargestFree(KitMachine& kit) { return kit.machine().dosMemory().largestFree(); }

// A segment step is 16 bytes, so byte 35 is read at segment + 2, offset 3. The offset stays below
// 16, so it does not wrap in a block larger than 64 KB.
std::vector<uint8_t> BlockBytes(uint16_t segment, uint32_t count) {
  std::vector<uint8_t> bytes;
  for (uint32_t i = 0; i < count; ++i) bytes.push_back(pc::ReadByte(uint16_t(segment + i / 16), uint16_t(i % 16)));
  return bytes;
}

class ThirtyOneSampleForms : public ::testing::TestWithParam<const char*> {};

TEST_P(ThirtyOneSampleForms, LoadIntoBlocksAndGiveTheFileBack) {
  KitMachine kit;
  ModulePlan plan = FourPatternPlan();
  plan.mark = GetParam();
  std::vector<uint8_t> file = kit_test::WriteModule(plan);
  ModuleBlocks module;
  ASSERT_EQ(vmk::LoadModuleBlocks(kit.putFile("song.mod", file).c_str(), module), 0);
  EXPECT_TRUE(module.thirtyOneSamples);
  EXPECT_EQ(module.patternBytes, 4u * 1024) << "entries after the song's end count";
  // The patterns follow a header of 1084 bytes: 20 for the title, 31 sample records of 30, 2 for
  // song length and restart, 128 orders and the 4-byte mark.
  EXPECT_EQ(BlockBytes(module.patterns, module.patternBytes),
            std::vector<uint8_t>(file.begin() + 1084, file.begin() + 1084 + 4096));
  EXPECT_EQ(module.sampleBytes[0], 3000u);
  EXPECT_EQ(module.samples[1], 0) << "a sample without data has no block";
  EXPECT_EQ(module.sampleBytes[2], 2u);
  // Sample 3 is the last in the file, so its 20 bytes are the file's last 20.
  EXPECT_EQ(BlockBytes(module.samples[3], 20), std::vector<uint8_t>(file.end() - 20, file.end()));
  EXPECT_EQ(vmk::ModuleImage(module), file);
  vmk::FreeModuleBlocks(module);
}

INSTANTIATE_TEST_SUITE_P(Marks, ThirtyOneSampleForms, ::testing::Values("M.K.", "FLT4"));

TEST(FifteenSampleForm, WidensToThirtyOneSamples) {
  KitMachine kit;
  ModulePlan plan = FourPatternPlan();
  plan.fifteenSamples = true;
  plan.samples[3].loopStart = 4;   // bytes in this form
  plan.samples[3].loopLength = 12;
  std::vector<uint8_t> file = kit_test::WriteModule(plan);
  ModuleBlocks module;
  ASSERT_EQ(vmk::LoadModuleBlocks(kit.putFile("old.mod", file).c_str(), module), 0);
  EXPECT_FALSE(module.thirtyOneSamples);
  // With 15 sample records and no mark the header is 20 + 15 * 30 + 2 + 128 = 600 bytes.
  EXPECT_EQ(BlockBytes(module.patterns, module.patternBytes),
            std::vector<uint8_t>(file.begin() + 600, file.begin() + 600 + 4096));

  ModulePlan wide = plan;
  wide.fifteenSamples = false;
  wide.samples[3].loopStart = 2;  // words
  wide.samples[3].loopLength = 6;
  wide.samples[1].loopLength = wide.samples[0].loopLength = wide.samples[2].loopLength = 0;
  std::vector<uint8_t> expected = kit_test::WriteModule(wide);
  // The 15-sample form's words: no loop is a length of 0 there, 1 in the wider one; the
  // song's restart byte comes along.
  std::vector<uint8_t> image = vmk::ModuleImage(module);
  ASSERT_EQ(image.size(), expected.size());
  // The loop length is the last word of a 30-byte sample record: for sample 1 it is at 20 + 30 +
  // 28 = 78.
  for (int sample : {0, 1, 2}) {
    size_t at = 20 + size_t(sample) * 30 + 28;
    expected[at] = 0;
    expected[at + 1] = 0;
  }
  // The restart byte comes second after the sample records: 20 + 15 * 30 + 1 = 471 in the file, 20
  // + 31 * 30 + 1 = 951 in the image.
  expected[951] = file[471];
  EXPECT_EQ(image, expected);
  vmk::FreeModuleBlocks(module);
}

class OtherChannelCounts : public ::testing::TestWithParam<const char*> {};

TEST_P(OtherChannelCounts, AreRefusedAndLeaveNoBlock) {
  KitMachine kit;
  ModulePlan plan = FourPatternPlan();
  plan.mark = GetParam();
  // Taken before the load, so that a block left behind would make the later figure smaller.
  uint16_t largest = LargestFree(kit);
  ModuleBlocks module;
  EXPECT_EQ(vmk::LoadModuleBlocks(kit.putFile("six.mod", kit_test::WriteModule(plan)).c_str(), module),
            vmk::InvalidFormat);
  EXPECT_EQ(LargestFree(kit), largest);
  EXPECT_EQ(module.header, 0);
  // A refused file has to be closed as well.
  EXPECT_EQ(kit.machine().files().openCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Marks, OtherChannelCounts,
                         ::testing::Values("6CHN", "8CHN", "OCTA", "FLT8", "CD81", "2CHN", "10CH", "16CN",
                                           "TDZ6"));

TEST(OtherMarks, ReadAsFifteenSamples) {
  for (const char* mark : {"4CHN", "TDZ4", "M!K!", "abcd"}) {
    KitMachine kit;
    ModulePlan plan = FourPatternPlan();
    plan.mark = mark;
    ModuleBlocks module;
    ASSERT_EQ(vmk::LoadModuleBlocks(kit.putFile("m.mod", kit_test::WriteModule(plan)).c_str(), module), 0)
        << mark;
    // The plan is still written in the 31-sample layout, so just the form chosen for the mark is
    // checked here, not the contents.
    EXPECT_FALSE(module.thirtyOneSamples) << mark;
    vmk::FreeModuleBlocks(module);
  }
}

TEST(LoadFailures, MissingFileGivesTheDosErrorAndNoBlock) {
  KitMachine kit;
  uint16_t largest = LargestFree(kit);
  ModuleBlocks module;
  EXPECT_EQ(vmk::LoadModuleBlocks(kit.pathOf("tombrel.mo5").c_str(), module), pc::dos::FileNotFound);
  EXPECT_EQ(LargestFree(kit), largest);
}

TEST(LoadFailures, OutOfMemoryGivesEverythingBack) {
  KitMachine kit("memory=64");
  ModulePlan plan = FourPatternPlan();
  // This sample makes the load run out of memory in the small profile. The load has to free what
  // it took up to then by itself, as the test does not call FreeModuleBlocks.
  plan.samples[0].data.resize(70000);
  uint16_t largest = LargestFree(kit);
  ModuleBlocks module;
  EXPECT_EQ(vmk::LoadModuleBlocks(kit.putFile("big.mod", kit_test::WriteModule(plan)).c_str(), module),
            pc::dos::InsufficientMemory);
  EXPECT_EQ(LargestFree(kit), largest);
  EXPECT_EQ(kit.machine().files().openCount(), 0);
}

class Truncated : public ::testing::TestWithParam<size_t> {};

// The blocks have the sizes the header promises; what the file lacks is zero.
TEST_P(Truncated, FileLoadsWithZerosForTheMissingBytes) {
  KitMachine kit;
  std::vector<uint8_t> file = kit_test::WriteModule(FourPatternPlan());
  // The cuts fall right after the header, inside the second pattern, ten bytes into the first
  // sample and one byte into the two-byte sample.
  std::vector<uint8_t> cut(file.begin(), file.begin() + long(GetParam()));
  ModuleBlocks module;
  ASSERT_EQ(vmk::LoadModuleBlocks(kit.putFile("cut.mod", cut).c_str(), module), 0);
  std::vector<uint8_t> image = vmk::ModuleImage(module);
  ASSERT_EQ(image.size(), file.size());
  std::vector<uint8_t> expected = file;
  std::fill(expected.begin() + long(GetParam()), expected.end(), 0);
  EXPECT_EQ(image, expected);
  vmk::FreeModuleBlocks(module);
}

INSTANTIATE_TEST_SUITE_P(AtEachPart, Truncated,
                         ::testing::Values(size_t(1084), size_t(1084 + 1500), size_t(1084 + 4096 + 10),
                                           size_t(1084 + 4096 + 3000 + 1)));

TEST(FreeModuleBlocks, GivesEveryBlockBack) {
  KitMachine kit;
  uint16_t largest = LargestFree(kit);
  // The machine may hold blocks before the load, so the later counts are compared with this one.
  size_t blocks = kit.machine().dosMemory().blocks().size();
  ModuleBlocks module;
  ASSERT_EQ(vmk::LoadModuleBlocks(kit.putFile("song.mod", kit_test::WriteModule(FourPatternPlan())).c_str(), module),
            0);
  EXPECT_EQ(kit.machine().dosMemory().blocks().size(), blocks + 5) << "header, patterns, three samples";
  vmk::FreeModuleBlocks(module);
  EXPECT_EQ(LargestFree(kit), largest);
  EXPECT_EQ(kit.machine().dosMemory().blocks().size(), blocks);
}

}  // namespace
