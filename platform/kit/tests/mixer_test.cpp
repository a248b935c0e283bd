#include <gtest/gtest.h>

#include "kit/mixer.h"
#include "reference.h"
#include "test_module.h"

namespace {

std::vector<int16_t> Take(vmk::Mixer& mixer, size_t frames) {
  std::vector<int16_t> out;
  for (size_t i = 0; i < frames; ++i) {
    vmk::StereoSample sample = mixer.next();
    out.push_back(sample.left);
    out.push_back(sample.right);
  }
  return out;
}

class MixerRate : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MixerRate, MatchesLibopenmptSampleForSample) {
  std::vector<uint8_t> file = kit_test::MagazineModule();
  auto mixer = vmk::Mixer::Create(file, GetParam());
  ASSERT_TRUE(mixer);
  size_t frames = 3 * GetParam();
  std::vector<int16_t> mixed = Take(*mixer, frames);
  std::vector<int16_t> reference = kit_test::ReferenceRender(file, GetParam(), frames, vmk::Mixer::BlockFrames);
  ASSERT_EQ(mixed.size(), reference.size());
  size_t differences = 0;
  for (size_t i = 0; i < mixed.size(); ++i) differences += mixed[i] != reference[i];
  EXPECT_EQ(differences, 0u);
  EXPECT_NE(mixed, std::vector<int16_t>(mixed.size(), 0)) << "the module is heard";
}

INSTANTIATE_TEST_SUITE_P(DialogRates, MixerRate, ::testing::Values(3990u, 23863u, 44191u, 62798u));

TEST(Mixer, SongRepeatsForEver) {
  kit_test::ModulePlan plan = kit_test::SongPlan();
  plan.orders = {0};  // 64 rows at speed 6: 7.68 s
  constexpr uint32_t Rate = 3990;
  auto mixer = vmk::Mixer::Create(kit_test::WriteModule(plan), Rate);
  ASSERT_TRUE(mixer);
  for (int second = 0; second < 20; ++second) {
    std::vector<int16_t> part = Take(*mixer, Rate);
    EXPECT_NE(part, std::vector<int16_t>(part.size(), 0)) << "second " << second;
  }
}

TEST(Mixer, NullForWhatLibopenmptDoesNotTake) {
  EXPECT_FALSE(vmk::Mixer::Create(std::vector<uint8_t>(2000, 0xFF), 44191));
  EXPECT_FALSE(vmk::Mixer::Create({}, 44191));
}

}  // namespace
