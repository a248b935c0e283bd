// The two mixers through the kit's mixer binding: libopenmpt's gives what
// libopenmpt gives alone; both repeat the song for ever.
#include <gtest/gtest.h>

#include "kit/openmpt_mixer.h"
#include "kit_core/own_mixer.h"
#include "kit_session.h"
#include "reference.h"
#include "test_module.h"

namespace {

class MixerRate : public ::testing::TestWithParam<uint32_t> {};

// Three seconds from the binding and from ReferenceRender have to agree in every value. The
// reference is given the binding's own block size, OpenmptBlockFrames.
TEST_P(MixerRate, LibopenmptsMatchesLibopenmptSampleForSample) {
  std::vector<uint8_t> file = kit_test::MagazineModule();
  size_t frames = 3 * GetParam();
  std::vector<int16_t> mixed = kit_test::MixerRender(vmk::OpenmptMixer, file, GetParam(), frames);
  std::vector<int16_t> reference = kit_test::ReferenceRender(file, GetParam(), frames, vmk::OpenmptBlockFrames);
  ASSERT_EQ(mixed.size(), reference.size());
  // Counting leaves a failure one number to report instead of two long vectors.
  size_t differences = 0;
  for (size_t i = 0; i < mixed.size(); ++i) differences += mixed[i] != reference[i];
  EXPECT_EQ(differences, 0u);
  // Two silent renders would agree as well, so silence is ruled out.
  EXPECT_NE(mixed, std::vector<int16_t>(mixed.size(), 0)) << "the module is heard";
}

INSTANTIATE_TEST_SUITE_P(DialogRates, MixerRate, ::testing::Values(3990u, 23863u, 44191u, 62798u));

struct NamedMixer {
  const char* name;
  const vmk::Mixer* mixer;
};

class EveryMixer : public ::testing::TestWithParam<NamedMixer> {};

// 20 s hold the 7.68 s song about 2.6 times, so a mixer that fell silent at its end would show in
// a later second.
TEST_P(EveryMixer, SongRepeatsForEver) {
  kit_test::ModulePlan plan = kit_test::SongPlan();
  plan.orders = {0};  // 64 rows at speed 6: 7.68 s
  // The lowest of the rates above keeps 20 s down to 79800 frames.
  constexpr uint32_t Rate = 3990;
  std::vector<int16_t> sound = kit_test::MixerRender(*GetParam().mixer, kit_test::WriteModule(plan), Rate, 20 * Rate);
  ASSERT_EQ(sound.size(), 2u * 20 * Rate);
  for (int second = 0; second < 20; ++second) {
    // A frame is two values, so second 1 covers values 7980 to 15959.
    std::vector<int16_t> part(sound.begin() + 2 * second * Rate, sound.begin() + 2 * (second + 1) * Rate);
    EXPECT_NE(part, std::vector<int16_t>(part.size(), 0)) << "second " << second;
  }
}

INSTANTIATE_TEST_SUITE_P(Mixers, EveryMixer,
                         ::testing::Values(NamedMixer{"own", &vmk::OwnMixer},
                                           NamedMixer{"libopenmpt", &vmk::OpenmptMixer}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
