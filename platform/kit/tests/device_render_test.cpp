// Headless renders of the module through each device, on the default
// machine: what each device's output is like.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <set>

#include "kit_session.h"
#include "reference.h"
#include "test_module.h"

namespace {

using kit_test::KitSession;
using kit_test::Second;

enum class Channels { Mono, Stereo };
enum class Resolution { EightBit, Speaker };

struct DeviceCase {
  const char* name;
  std::string keys;  // the dialog's answers, rate 44191 Hz
  Channels channels;
  Resolution resolution;
  friend void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }
};

const DeviceCase Devices[] = {
    {"DacLpt1", "1C", Channels::Mono, Resolution::EightBit},
    {"DacLpt2", "2C", Channels::Mono, Resolution::EightBit},
    {"SoundBlaster", "322C", Channels::Mono, Resolution::EightBit},
    {"Speaker", "4C", Channels::Mono, Resolution::Speaker},
    {"DacPair", "5C", Channels::Stereo, Resolution::EightBit},
    {"SoundBlasterPro", "651C", Channels::Stereo, Resolution::EightBit},
    {"StereoDacLpt1", "7C", Channels::Stereo, Resolution::EightBit},
    {"StereoDacLpt2", "8C", Channels::Stereo, Resolution::EightBit},
};

class DeviceRender : public ::testing::TestWithParam<DeviceCase> {
 protected:
  std::vector<int16_t> render() {
    KitSession session(GetParam().keys, kit_test::MagazineModule());
    EXPECT_EQ(session.loadResult, 0);
    session.kit.start();
    std::vector<int16_t> sound = session.machine.record(2 * Second);
    session.kit.stop();
    return sound;
  }
};

TEST_P(DeviceRender, StereoDevicesDifferBetweenLeftAndRightMonoDevicesDoNot) {
  std::vector<int16_t> sound = render();
  size_t differing = 0;
  for (size_t i = 0; i < sound.size(); i += 2) differing += sound[i] != sound[i + 1];
  if (GetParam().channels == Channels::Mono)
    EXPECT_EQ(differing, 0u);
  else
    EXPECT_GT(differing, sound.size() / 2 / 4) << "left and right differ in at least a quarter of the frames";
}

TEST_P(DeviceRender, LevelsFollowTheDevicesResolution) {
  std::vector<int16_t> sound = render();
  std::set<int16_t> left, right;
  for (size_t i = 0; i < sound.size(); i += 2) {
    left.insert(sound[i]);
    right.insert(sound[i + 1]);
  }
  if (GetParam().resolution == Resolution::EightBit) {
    EXPECT_LE(left.size(), 256u);
    EXPECT_LE(right.size(), 256u);
    EXPECT_GE(left.size(), 32u) << "the music is heard";
  } else {
    EXPECT_LE(left.size(), 64u) << "a frame holds about 25 timer clocks";
    EXPECT_GE(left.size(), 8u) << "the music is heard";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, DeviceRender, ::testing::ValuesIn(Devices),
                         [](const auto& info) { return info.param.name; });

// The level of a render around its mean, in dB of a 16-bit sample.
double LevelDb(const std::vector<int16_t>& sound) {
  double mean = std::accumulate(sound.begin(), sound.end(), 0.0) / double(sound.size());
  double power = 0;
  for (int16_t sample : sound) power += (sample - mean) * (sample - mean);
  return 10 * std::log10(power / double(sound.size()));
}

std::vector<int16_t> RenderSecond(const std::string& keys) {
  KitSession session(keys, kit_test::MagazineModule());
  session.kit.start();
  std::vector<int16_t> sound = session.machine.record(Second);
  session.kit.stop();
  return sound;
}

class Loudness : public ::testing::TestWithParam<char> {};

// Changing from a DAC to the speaker does not jump in loudness, whatever the
// replay rate: the speaker's pulse train is heard by its width, not as a
// whine folded back from above half the output rate.
TEST_P(Loudness, OfTheSpeakerIsTheDacsWithinAFewDb) {
  double dac = LevelDb(RenderSecond(std::string("1") + GetParam()));
  double speaker = LevelDb(RenderSecond(std::string("4") + GetParam()));
  EXPECT_GT(dac, 50) << "the music is heard";
  EXPECT_NEAR(speaker, dac, 3.0) << "rate key " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(EveryRate, Loudness, ::testing::ValuesIn(std::string("123456789CH")),
                         [](const auto& info) { return std::string("Key") + info.param; });

struct BandCase {
  char rateKey;
  int period;
  bool heard;
  friend void PrintTo(const BandCase& c, std::ostream* os) {
    *os << "rate key " << c.rateKey << ", " << kit_test::ToneHz(c.period) << " Hz";
  }
};

class Bandwidth : public ::testing::TestWithParam<BandCase> {};

// Both mixers render at the replay rate, so a tone well below half of it is
// heard. libopenmpt's resampler also takes out one above half of it, alias
// and all; the kit's own mixer steps through the sample as the DOS mixers
// do, and such a tone folds back below half the rate.
TEST_P(Bandwidth, FollowsTheReplayRate) {
  if (!GetParam().heard && kit_test::ChosenMixerIsOwn()) GTEST_SKIP() << "the own mixer does not band-limit";
  KitSession session(std::string("1") + GetParam().rateKey, kit_test::WriteModule(kit_test::TonePlan(GetParam().period)));
  session.kit.start();
  session.machine.record(Second / 4);
  std::vector<int16_t> sound = session.machine.record(Second / 2);
  session.kit.stop();
  double level = device_test::ToneLevel(sound, 0, emu::OutputRateHz, kit_test::ToneHz(GetParam().period));
  if (GetParam().heard)
    EXPECT_GT(level, 4000);
  else
    EXPECT_LT(level, 800);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, Bandwidth,
    ::testing::Values(BandCase{'1', 856, true}, BandCase{'1', 302, false}, BandCase{'1', 151, false},
                      BandCase{'2', 856, true}, BandCase{'2', 151, false}, BandCase{'4', 302, true},
                      BandCase{'C', 151, true}, BandCase{'C', 113, true}, BandCase{'H', 113, true}));

}  // namespace
