// Files that promise more than they hold or more than the card and the
// loader's fields can take.
#include <gtest/gtest.h>

#include "loader_fixture.h"
#include "pc/pc.h"

namespace loadertest {
namespace {

// Leaves garbage in all free conventional memory, so a byte that was not read
// would show.
void SpoilFreeMemory() {
  for (uint32_t linear = 0x10000; linear < 0xA0000; linear += 0x10000)
    pc::Fill(uint16_t(linear >> 4), 0, 0xCC, 0x10000);
}

FixtureModule TruncationModule() {
  FixtureModule fixture;
  fixture.orders = {0, 1};
  fixture.samples = {{300, 0, 64, 0, 0}, {200, 0, 64, 0, 0}};
  return fixture;
}

class ShortFile : public ::testing::TestWithParam<uint32_t> {};

// Whatever the file does not hold reads as zero: the header's fields, the
// patterns and the samples.
TEST_P(ShortFile, MissingBytesReadAsZero) {
  FixtureModule fixture = TruncationModule();
  std::vector<uint8_t> full = fixture.bytes();
  std::vector<uint8_t> file(full.begin(), full.begin() + std::min<size_t>(GetParam(), full.size()));
  LoaderRun run;
  SpoilFreeMemory();
  run.load(file);
  const gus::Module& m = run.module;
  ASSERT_EQ(m.LoadError, gus::LoadOk);
  auto at = [&](uint32_t offset) -> uint8_t { return offset < file.size() ? file[offset] : 0; };
  if (m.ThirtyOneSamples == 0) {
    // Too short for the signature: read as a 15-sample file; a missing
    // order table means one pattern, missing sample headers no samples.
    ASSERT_LT(file.size(), 1084u);
    std::vector<uint8_t> patterns = run.patterns();
    for (uint32_t i = 0; i < patterns.size(); ++i) ASSERT_EQ(patterns[i], at(600 + i)) << i;
    for (uint16_t n = 0; n < 15; ++n) {
      if (20u + 30u * n + 30u > file.size()) {
        EXPECT_EQ(m.SampleTable[n].length, 0) << n;
      }
    }
    return;
  }
  std::vector<uint8_t> patterns = run.patterns();
  ASSERT_EQ(patterns.size(), fixture.patternBytes());
  for (uint32_t i = 0; i < patterns.size(); ++i) ASSERT_EQ(patterns[i], at(1084 + i)) << i;
  ASSERT_EQ(m.SampleTable[0].length, 600);
  ASSERT_EQ(m.SampleTable[1].length, 400);
  for (uint32_t i = 0; i < 600; ++i) ASSERT_EQ(run.gf1.memory(i), at(fixture.sampleOffset(0) + i)) << i;
  for (uint32_t i = 0; i < 400; ++i)
    ASSERT_EQ(run.gf1.memory(601 + i), at(fixture.sampleOffset(1) + i)) << i;
}

// Cut inside the header, at the signature, at the patterns, inside them, at
// the samples, inside each sample.
INSTANTIATE_TEST_SUITE_P(Lengths, ShortFile,
                         ::testing::Values(0u, 10u, 500u, 960u, 1083u, 1084u, 1085u, 1084u + 1024u,
                                           1084u + 2048u - 1, 1084u + 2048u, 1084u + 2048u + 300u,
                                           1084u + 2048u + 600u, 1084u + 2048u + 900u, 1000000u));

TEST(LoaderMended, OrderEntry255CountsAll256Patterns) {
  FixtureModule fixture;
  fixture.orders[0] = 255;
  fixture.samples = {{100, 0, 64, 0, 0}};
  std::vector<uint8_t> file = fixture.bytes();
  LoaderRun run;
  run.load(file);
  EXPECT_EQ(run.module.LoadError, gus::LoadOk);
  EXPECT_EQ(run.module.PatternCount, 256);
  EXPECT_EQ(run.machine.dosMemory().blocks()[0].paragraphs, 16384);
  // Every 64 KB of pattern data is read in two; the byte at 65535 of each
  // segment too.
  std::vector<uint8_t> patterns = run.patterns();
  ASSERT_EQ(patterns.size(), 262144u);
  for (uint32_t i = 0; i < patterns.size(); ++i) ASSERT_EQ(patterns[i], file[1084 + i]) << i;
  EXPECT_EQ(run.gf1.memory(0), file[1084 + 262144]);
}

TEST(LoaderMended, SampleOf64KbOrMoreIsCutAndTheNextReadFromItsPlace) {
  FixtureModule fixture;
  fixture.samples = {{40000, 0, 64, 30000, 10000}, {100, 0, 64, 0, 0}};
  std::vector<uint8_t> file = fixture.bytes();
  LoaderRun run;
  run.load(file);
  const gus::SampleEntry& big = run.module.SampleTable[0];
  EXPECT_EQ(big.length, 0xFFFF);
  EXPECT_EQ(big.loopStart, 60000);
  EXPECT_EQ(big.loopLength, 0xFFFF - 60000);
  for (uint32_t i = 0; i < 0xFFFF; i += 97) ASSERT_EQ(run.gf1.memory(i), file[fixture.sampleOffset(0) + i]);
  EXPECT_EQ(run.module.SampleTable[1].dramAddress, 0x10000u);
  for (uint32_t i = 0; i < 200; ++i)
    ASSERT_EQ(run.gf1.memory(0x10000 + i), file[fixture.sampleOffset(1) + i]) << i;
}

TEST(LoaderMended, FinetuneKeepsItsLowNibble) {
  FixtureModule fixture;
  fixture.samples = {{10, 0xF3, 64, 0, 0}, {10, 0x17, 64, 0, 0}, {10, 0x0F, 64, 0, 0}};
  LoaderRun run;
  run.load(fixture.bytes());
  EXPECT_EQ(run.module.SampleTable[0].finetune, 3);
  EXPECT_EQ(run.module.SampleTable[1].finetune, 7);
  EXPECT_EQ(run.module.SampleTable[2].finetune, 15);
}

// Sixteen samples of 65534 bytes fill the card up to its last 16 bytes.
TEST(LoaderMended, SampleThatNoLongerFitsTheCardIsLeftOut) {
  FixtureModule fixture;
  fixture.samples.assign(16, {32767, 0, 64, 0, 0});
  fixture.samples.push_back({1000, 0, 64, 10, 20});  // does not fit
  fixture.samples.push_back({7, 0, 64, 0, 0});       // 15 bytes: fits
  std::vector<uint8_t> file = fixture.bytes();
  LoaderRun run;
  run.load(file);
  const gus::Module& m = run.module;
  EXPECT_EQ(m.LoadError, gus::LoadOk);
  EXPECT_EQ(m.SampleTable[15].dramAddress, 15u * 65535);
  EXPECT_EQ(m.SampleTable[16].length, 0);
  EXPECT_EQ(m.SampleTable[16].loopLength, 0);
  EXPECT_EQ(m.SampleTable[17].length, 14);
  EXPECT_EQ(m.SampleTable[17].dramAddress, 16u * 65535);
  EXPECT_EQ(m.DramCursor, 16u * 65535 + 15);
  for (uint32_t i = 0; i < 14; ++i)
    ASSERT_EQ(run.gf1.memory(16 * 65535 + i), file[fixture.sampleOffset(17) + i]) << i;
  // Nothing wrapped round to the start of card memory.
  for (uint32_t i = 0; i < 4000; ++i) ASSERT_EQ(run.gf1.memory(i), file[fixture.sampleOffset(0) + i]) << i;
}

TEST(LoaderMended, DataOfOneAndTwoWordSamplesIsSkipped) {
  FixtureModule fixture;
  fixture.samples = {{1, 0, 64, 0, 0}, {2, 0, 64, 0, 0}, {0, 0, 64, 0, 0}, {100, 0, 64, 0, 0}};
  std::vector<uint8_t> file = fixture.bytes();
  LoaderRun run;
  run.load(file);
  const gus::Module& m = run.module;
  EXPECT_EQ(m.SampleTable[0].length, 0);
  EXPECT_EQ(m.SampleTable[1].length, 0);
  EXPECT_EQ(m.SampleTable[3].length, 200);
  EXPECT_EQ(m.SampleTable[3].dramAddress, 0u);
  EXPECT_EQ(m.DramCursor, 201u);
  for (uint32_t i = 0; i < 200; ++i) ASSERT_EQ(run.gf1.memory(i), file[fixture.sampleOffset(3) + i]) << i;
}

}  // namespace
}  // namespace loadertest
