// The module forms, the patterns, where the samples go in card memory, and
// their loops.
#include <gtest/gtest.h>

#include "loader_fixture.h"

namespace loadertest {
namespace {

struct FormCase {
  std::string signature;  // at 1080; "" for a plain 15-sample file
  uint16_t channels;
  uint16_t volumeScale;
  bool thirtyOne;
};

class ModuleForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(ModuleForm, SignatureGivesChannelsScaleAndLayout) {
  const FormCase& c = GetParam();
  FixtureModule fixture;
  fixture.signature = c.thirtyOne ? c.signature : "";
  fixture.channels = c.channels;
  fixture.songLength = 3;
  fixture.restartPosition = 1;
  fixture.orders = {0, 2, 1};
  fixture.samples = {{100, 0, 40, 0, 0}, {50, 0, 30, 0, 0}};
  std::vector<uint8_t> file = fixture.bytes();
  // Another tracker's signature sits in a 15-sample file's pattern data.
  if (!c.thirtyOne && !c.signature.empty()) std::copy(c.signature.begin(), c.signature.end(), file.begin() + 1080);

  LoaderRun run;
  run.load(file);
  const gus::Module& m = run.module;
  EXPECT_EQ(m.LoadError, gus::LoadOk);
  EXPECT_EQ(m.ChannelCount, c.channels);
  EXPECT_EQ(m.VolumeScale, c.volumeScale);
  EXPECT_EQ(m.ThirtyOneSamples, c.thirtyOne ? 1 : 0);
  EXPECT_EQ(m.SongLength, 3);
  EXPECT_EQ(m.RestartPosition, 1);
  EXPECT_EQ(m.OrderTable[1], 2);
  EXPECT_EQ(m.PatternCount, 3);
  std::vector<uint8_t> expected(file.begin() + fixture.headerBytes(),
                                file.begin() + fixture.headerBytes() + fixture.patternBytes());
  EXPECT_EQ(run.patterns(), expected);
  // The samples come from just after the patterns.
  EXPECT_EQ(m.SampleTable[0].length, 200);
  EXPECT_EQ(m.SampleTable[0].volume, 40);
  EXPECT_EQ(m.SampleTable[1].length, 100);
  for (uint32_t i = 0; i < 200; ++i)
    ASSERT_EQ(run.gf1.memory(i), file[fixture.sampleOffset(0) + i]) << i;
  for (uint32_t i = 0; i < 100; ++i)
    ASSERT_EQ(run.gf1.memory(201 + i), file[fixture.sampleOffset(1) + i]) << i;
  // Only the PatternBlock stays allocated.
  ASSERT_EQ(run.machine.dosMemory().blocks().size(), 1u);
  EXPECT_EQ(run.machine.dosMemory().blocks()[0].segment, m.PatternBlock);
  EXPECT_EQ(run.machine.dosMemory().blocks()[0].paragraphs, fixture.patternBytes() / 16);
}

INSTANTIATE_TEST_SUITE_P(Signatures, ModuleForm,
                         ::testing::Values(FormCase{"M.K.", 4, 64, true}, FormCase{"FLT4", 4, 64, true},
                                           FormCase{"6CHN", 6, 48, true}, FormCase{"8CHN", 8, 32, true},
                                           FormCase{"OCTA", 8, 32, true}, FormCase{"", 4, 64, false},
                                           FormCase{"FLT8", 4, 64, false}, FormCase{"2CHN", 4, 64, false},
                                           FormCase{"M!K!", 4, 64, false}));

TEST(ModuleLoader, EveryOrderEntryCountsForThePatterns) {
  FixtureModule fixture;
  fixture.songLength = 1;
  fixture.orders[100] = 5;  // after the song's end
  fixture.samples = {{10, 0, 64, 0, 0}};
  std::vector<uint8_t> file = fixture.bytes();
  LoaderRun run;
  run.load(file);
  EXPECT_EQ(run.module.PatternCount, 6);
  EXPECT_EQ(run.machine.dosMemory().blocks()[0].paragraphs, 384);
  EXPECT_EQ(run.gf1.memory(0), file[1084 + 6144]);
}

TEST(ModuleLoader, SamplesFollowEachOtherWithACopyOfTheirLastByte) {
  FixtureModule fixture;
  fixture.samples = {{1000, 0, 64, 0, 0}, {500, 0, 64, 0, 0}};
  std::vector<uint8_t> file = fixture.bytes();
  LoaderRun run;
  run.load(file);
  const gus::Module& m = run.module;
  EXPECT_EQ(m.SampleTable[0].dramAddress, 0u);
  EXPECT_EQ(m.SampleTable[1].dramAddress, 2001u);
  EXPECT_EQ(m.DramCursor, 3002u);
  EXPECT_EQ(run.gf1.memory(2000), file[fixture.sampleOffset(0) + 1999]);
  EXPECT_EQ(run.gf1.memory(2001), file[fixture.sampleOffset(1)]);
  EXPECT_EQ(run.gf1.memory(3001), file[fixture.sampleOffset(1) + 999]);
}

TEST(ModuleLoader, SampleAcross64KbOfCardMemoryCarriesIntoTheHighByte) {
  FixtureModule fixture;
  fixture.samples = {{32000, 0, 64, 0, 0}, {1000, 0, 64, 0, 0}};
  std::vector<uint8_t> file = fixture.bytes();
  LoaderRun run;
  run.load(file);
  // The second sample starts at 64001 and crosses 10000h at its byte 1535.
  EXPECT_EQ(run.module.SampleTable[1].dramAddress, 64001u);
  for (uint32_t i = 0; i < 2000; ++i)
    ASSERT_EQ(run.gf1.memory(64001 + i), file[fixture.sampleOffset(1) + i]) << i;
  EXPECT_EQ(run.gf1.memory(0), file[fixture.sampleOffset(0)]);
}

struct LoopCase {
  bool thirtyOne;
  uint16_t lengthWords;
  uint16_t loopStart, loopLength;  // as in the header
  uint16_t storedStart, storedLength;
};

class SampleLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(SampleLoop, IsStoredInBytesInsideTheSample) {
  const LoopCase& c = GetParam();
  FixtureModule fixture;
  if (!c.thirtyOne) fixture.signature = "";
  fixture.samples = {{c.lengthWords, 0, 64, c.loopStart, c.loopLength}};
  LoaderRun run;
  run.load(fixture.bytes());
  EXPECT_EQ(run.module.SampleTable[0].loopStart, c.storedStart);
  EXPECT_EQ(run.module.SampleTable[0].loopLength, c.storedLength);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, SampleLoop,
    ::testing::Values(
        LoopCase{true, 2000, 100, 4000, 200, 3800},  // words doubled, cut at the end
        LoopCase{true, 2000, 100, 500, 200, 1000},   // fits
        LoopCase{false, 2000, 100, 50, 100, 50},     // 15-sample form: bytes
        LoopCase{false, 2000, 100, 5000, 100, 3900},
        LoopCase{true, 2000, 0, 1, 0, 2},            // the usual "no loop"
        // A loop start past the end leaves no loop instead of a wrapped length.
        LoopCase{true, 1000, 1500, 10, 2000, 0},
        LoopCase{false, 1000, 2500, 10, 2000, 0},
        // A loop length whose 16-bit sum with the start would wrap is cut too.
        LoopCase{true, 1000, 100, 32760, 200, 1800},
        LoopCase{true, 0, 10, 10, 0, 0}));  // empty sample

}  // namespace
}  // namespace loadertest
