// The two failures LoadModule reports: a file it cannot open, and memory DOS
// does not give.
#include <gtest/gtest.h>

#include <cstring>

#include "card_port_recorder.h"
#include "loader_fixture.h"
#include "pc/pc.h"

namespace loadertest {
namespace {

// Each call builds the same non-default values, so a test can load into one copy and compare it
// with a fresh one. A field that the loader clears or overwrites then shows as a difference, which
// a default-built module could hide.
gus::Module Prefilled() {
  gus::Module module;
  module.ChannelCount = 6;
  module.VolumeScale = 48;
  module.SongLength = 9;
  module.OrderTable[3] = 7;
  module.PatternBlock = 0x1234;
  for (uint16_t n = 0; n < gus::MaxSamples; ++n)
    module.SampleTable[n] = {uint32_t(n * 1000), uint16_t(n + 1), 3, 50, 4, 8};
  module.DramCursor = 77;
  return module;
}

// Fields are compared one by one because a memcmp over the entries would also take in any padding
// bytes, whose contents need not match.
bool SameSamples(const gus::Module& a, const gus::Module& b) {
  for (uint16_t n = 0; n < gus::MaxSamples; ++n) {
    const gus::SampleEntry& x = a.SampleTable[n];
    const gus::SampleEntry& y = b.SampleTable[n];
    if (x.dramAddress != y.dramAddress || x.length != y.length || x.finetune != y.finetune ||
        x.volume != y.volume || x.loopStart != y.loopStart || x.loopLength != y.loopLength)
      return false;
  }
  return true;
}

TEST(LoaderFailure, MissingFileChangesNothingButTheErrorCode) {
  LoaderRun run;
  run.module = Prefilled();
  cardtest::PortRecorder recorder;
  // The LoaderRun constructor has already run GusInit, so the recorder sees only the port accesses
  // of the load itself.
  run.machine.ports().setObserver(&recorder);
  run.loadPath(run.path() + ".missing");
  // The recorder is declared after the run and so destroyed before it; detaching it here leaves
  // the machine no pointer to a dead object.
  run.machine.ports().setObserver(nullptr);
  gus::Module before = Prefilled();
  const gus::Module& after = run.module;
  EXPECT_EQ(after.LoadError, gus::LoadFileNotOpened);
  EXPECT_EQ(after.ChannelCount, before.ChannelCount);
  EXPECT_EQ(after.VolumeScale, before.VolumeScale);
  EXPECT_EQ(after.SongLength, before.SongLength);
  EXPECT_EQ(std::memcmp(after.OrderTable, before.OrderTable, sizeof before.OrderTable), 0);
  EXPECT_EQ(after.PatternBlock, before.PatternBlock);
  EXPECT_EQ(after.DramCursor, before.DramCursor);
  EXPECT_TRUE(SameSamples(after, before));
  EXPECT_TRUE(recorder.accesses.empty());  // not even the pans
  EXPECT_TRUE(run.machine.dosMemory().blocks().empty());
}

// An 8-channel module with 40 patterns: an 80 KB PatternBlock.
FixtureModule WideModule() {
  FixtureModule fixture;
  fixture.signature = "8CHN";
  fixture.channels = 8;
  // The highest order entry sets the pattern count: 39 gives 40 patterns, and 40 * 256 * 8
  // channels is 81920 bytes, more than a 64 KB machine has.
  fixture.orders[0] = 39;
  fixture.samples = {{100, 0, 64, 0, 0}};
  return fixture;
}

// The flag tells which allocation is refused: false for the PatternBlock itself, true for the
// sample buffer asked for once the PatternBlock exists.
struct MemoryCase {
  uint16_t memoryKb;
  bool patternBlockGiven;
};

class LoaderMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(LoaderMemory, RefusalLeavesTheSamplesAndSetsThePans) {
  const MemoryCase& c = GetParam();
  emu::Profile profile;
  profile.memoryKb = c.memoryKb;
  LoaderRun run(profile);
  run.module = Prefilled();
  // Starting from 0 instead of the prefilled 0x1234 lets the check in the refused case show that
  // no segment was stored.
  run.module.PatternBlock = 0;
  run.load(WideModule().bytes());
  const gus::Module& m = run.module;
  EXPECT_EQ(m.LoadError, gus::LoadNoMemory);
  EXPECT_TRUE(SameSamples(m, Prefilled()));
  // The sample's first byte lies at file offset 1084 + 81920 = 83004, where DataByte gives 25, so
  // a 0 here does tell an untouched card from an uploaded one.
  EXPECT_EQ(run.gf1.memory(0), 0);  // nothing uploaded
  // Unlike the missing file, this one is read as far as its header: the prefilled 6 has become 8
  // before memory runs out.
  EXPECT_EQ(m.ChannelCount, 8);
  const uint8_t pans[8] = {6, 6, 9, 9, 9, 9, 6, 6};
  for (uint16_t voice = 0; voice < 8; ++voice) EXPECT_EQ(run.gf1.voice(voice).pan, pans[voice]) << voice;
  EXPECT_EQ(run.machine.files().openCount(), 0);
  // The checks after Free read this same reference again, so it has to follow the list as blocks
  // go.
  const auto& blocks = run.machine.dosMemory().blocks();
  if (c.patternBlockGiven) {
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].segment, m.PatternBlock);
    // The block stays until it is given back, and then all memory is free again.
    uint16_t largestBefore = run.machine.dosMemory().largestFree();
    EXPECT_EQ(pc::dos::Free(m.PatternBlock), 0);
    EXPECT_GT(run.machine.dosMemory().largestFree(), largestBefore);
    EXPECT_TRUE(blocks.empty());
  } else {
    EXPECT_EQ(m.PatternBlock, 0);
    EXPECT_TRUE(blocks.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Refusals, LoaderMemory,
                         ::testing::Values(MemoryCase{64, false},    // no room for 80 KB of patterns
                                           MemoryCase{128, true}));  // none for the sample buffer

}  // namespace
}  // namespace loadertest
