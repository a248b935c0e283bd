// The kit's hold on the machine while it plays: timer, controller, vectors,
// devices; and what it plays, against libopenmpt.
#include <gtest/gtest.h>

#include <random>

#include "devices/sound_blaster.h"
#include "kit_core/device_output.h"
#include "kit_session.h"
#include "reference.h"
#include "test_module.h"

namespace {

using kit_test::KitSession;
using kit_test::PortLog;
using kit_test::Second;

constexpr uint16_t PicData = 0x21;
constexpr uint8_t TimerVector = 8;

std::vector<uint8_t> Song() { return kit_test::MagazineModule(); }

// ---- Timer rate

class TimerRate : public ::testing::TestWithParam<char> {};

// Key 1 picks the DAC on LPT1, the parameter the rate. The DAC gets one byte per interrupt, so a
// second's writes to 378h count the interrupts: entry C, 44191 Hz, gives that many, give or take
// one for where the second begins.
TEST_P(TimerRate, InterruptsAtTheReplayRateWhilePlaying) {
  KitSession session(std::string("1") + GetParam(), Song());
  ASSERT_EQ(session.loadResult, 0);
  uint16_t divisor = session.kit.settings().timerDivisor;
  session.kit.start();
  const emu::Pit::Channel& timer0 = session.machine.machine().pit().channel(0);
  EXPECT_EQ(timer0.mode, 3);
  EXPECT_EQ(timer0.count, divisor);
  PortLog log(session.machine.machine().ports());
  session.machine.machine().advanceBy(Second);
  // One DAC write per interrupt.
  EXPECT_NEAR(double(log.writesTo(0x378).size()), vmk::ReplayRateHz(divisor), 1.0);
  session.kit.stop();
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, TimerRate, ::testing::Values('1', '2', '3', '4', '5', '6', '7', '8', '9', 'C', 'H'));

// While playing, the kit holds the timer, its vector and the interrupt controller. Stopping puts
// back the vector and the BIOS timer rate, and leaves the controller with an empty mask, whatever
// the mask was before or during play.
TEST(KitStop, GivesTheTimerTheControllerAndTheVectorBack) {
  KitSession session("4C", Song());
  emu::Machine& machine = session.machine.machine();
  // B8h has bit 0 clear, so the timer stays enabled, and is not zero, so that its clearing by
  // start() can be seen. The 5Ch written during play does the same for stop().
  machine.ports().out8(PicData, 0xB8);
  pc::FarPointer saved = pc::GetVector(TimerVector);

  session.kit.start();
  pc::FarPointer playing = pc::GetVector(TimerVector);
  EXPECT_FALSE(playing.segment == saved.segment && playing.offset == saved.offset);
  EXPECT_TRUE(machine.pic().autoEndOfInterrupt());
  EXPECT_EQ(machine.pic().mask(), 0) << "re-initialising the controller clears its mask";
  EXPECT_EQ(machine.pic().vectorBase(), 8);
  uint32_t ticksBefore = machine.timeOfDayTicks();
  // The BIOS clock has to keep its pace though the interrupts come at 44191 Hz: about one in 2400
  // may count for it, which makes 182 ticks in ten seconds.
  machine.advanceBy(10 * Second);
  EXPECT_NEAR(double(machine.timeOfDayTicks() - ticksBefore), 182, 1) << "the BIOS clock keeps its 18.2 Hz";

  machine.ports().out8(PicData, 0x5C);
  session.kit.stop();
  pc::FarPointer back = pc::GetVector(TimerVector);
  EXPECT_EQ(back.segment, saved.segment);
  EXPECT_EQ(back.offset, saved.offset);
  EXPECT_FALSE(machine.pic().autoEndOfInterrupt());
  EXPECT_EQ(machine.pic().mask(), 0);
  EXPECT_EQ(machine.pic().vectorBase(), 8);
  EXPECT_EQ(machine.pit().channel(0).count, 65536u);
  EXPECT_EQ(machine.pit().channel(0).mode, 3);
  ticksBefore = machine.timeOfDayTicks();
  // Port 42h belongs to timer 2, which the speaker output writes while playing; ten seconds
  // without a write show that nothing plays any more.
  PortLog log(machine.ports());
  machine.advanceBy(10 * Second);
  EXPECT_NEAR(double(machine.timeOfDayTicks() - ticksBefore), 182, 1);
  EXPECT_TRUE(log.writesTo(0x42).empty()) << "the mixing handler is gone";
}

// ---- Devices' resources

struct CardCase {
  // Keys for device, base port, interrupt and rate: 652C is device 6 at 250h, interrupt choice 2
  // and rate C.
  std::string keys;
  uint16_t port;
  uint8_t vector;
  bool stereo;
};

class CardVector : public ::testing::TestWithParam<CardCase> {};

// The card is found and set to mono or stereo when the device is initialised. start() then has its
// speaker on and its vector taken; stop() gives the vector back and leaves speaker and stereo off.
TEST_P(CardVector, IsSwappedWhilePlayingAndTheCardResetAtStop) {
  KitSession session(GetParam().keys, Song());
  emu::Machine& machine = session.machine.machine();
  auto* card = session.machine.device<emu::SoundBlaster>();
  ASSERT_TRUE(card);
  pc::FarPointer saved = pc::GetVector(GetParam().vector);
  EXPECT_TRUE(session.kit.output().blasterAnswered());
  EXPECT_EQ(card->stereo(), GetParam().stereo);

  session.kit.start();
  EXPECT_TRUE(card->speakerOn());
  pc::FarPointer playing = pc::GetVector(GetParam().vector);
  EXPECT_FALSE(playing.segment == saved.segment && playing.offset == saved.offset);
  {
    // A card interrupt is acknowledged at the DSP.
    PortLog log(machine.ports());
    // Calls the handler directly instead of waiting for the card. The log has a block of its own
    // so that it covers this call alone.
    machine.invoke(playing);
    EXPECT_EQ(log.readsOf(uint16_t(GetParam().port + 0xE)), 1u);
  }
  machine.advanceBy(Second / 10);

  PortLog log(machine.ports());
  session.kit.stop();
  pc::FarPointer back = pc::GetVector(GetParam().vector);
  EXPECT_EQ(back.segment, saved.segment);
  EXPECT_EQ(back.offset, saved.offset);
  // Writing 1 and then 0 to base + 6, here 226h or 256h, resets the DSP.
  EXPECT_EQ(log.writesTo(uint16_t(GetParam().port + 6)), (std::vector<uint8_t>{1, 0}));
  EXPECT_FALSE(card->speakerOn());
  EXPECT_FALSE(card->stereo());
}

INSTANTIATE_TEST_SUITE_P(Blasters, CardVector,
                         ::testing::Values(CardCase{"321C", 0x220, 0x0D, false}, CardCase{"652C", 0x250, 0x0F, true}));

// Timer 2's pulses reach the speaker when its gate and the speaker data bit are both set, so both
// have to go on with start() and off with stop().
TEST(SpeakerGate, OpenWhilePlaying) {
  KitSession session("4C", Song());
  emu::Machine& machine = session.machine.machine();
  EXPECT_EQ(machine.pit().channel(2).mode, 0) << "one-shot pulses";
  EXPECT_FALSE(machine.systemPort().timer2Gate());
  session.kit.start();
  EXPECT_TRUE(machine.systemPort().timer2Gate());
  EXPECT_TRUE(machine.systemPort().speakerData());
  session.kit.stop();
  EXPECT_FALSE(machine.systemPort().timer2Gate());
  EXPECT_FALSE(machine.systemPort().speakerData());
}

// ---- What is played

using Samples = std::vector<vmk::StereoSample>;

// The values a device gets per interrupt, as the port writes show them.
using Expected = std::vector<uint8_t> (*)(const Samples&, uint16_t divisor);
using Observed = std::vector<uint8_t> (*)(const PortLog&);

std::vector<uint8_t> Mono(const Samples& samples, uint16_t) {
  std::vector<uint8_t> out;
  for (auto s : samples) out.push_back(vmk::MonoDacValue(s.left, s.right));
  return out;
}
std::vector<uint8_t> LeftRight(const Samples& samples, uint16_t) {
  std::vector<uint8_t> out;
  for (auto s : samples) {
    out.push_back(vmk::DacValue(s.left));
    out.push_back(vmk::DacValue(s.right));
  }
  return out;
}
// The count depends on the timer divisor as well as on the sample, which is why all three
// functions take a divisor.
std::vector<uint8_t> SpeakerCounts(const Samples& samples, uint16_t divisor) {
  std::vector<uint8_t> out;
  for (auto s : samples) out.push_back(vmk::SpeakerCount(vmk::MonoDacValue(s.left, s.right), divisor));
  return out;
}
// A Sound Blaster's bytes: each value after its direct DAC command.
std::vector<uint8_t> DspValues(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> values;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    EXPECT_EQ(bytes[i], 0x10) << "byte " << i;
    values.push_back(bytes[i + 1]);
  }
  return values;
}
// The n-th writes to the two ports make one frame: {1, 2, 3} and {9, 8} give {1, 9, 2, 8}, with
// the surplus left out.
std::vector<uint8_t> Interleave(const std::vector<uint8_t>& left, const std::vector<uint8_t>& right) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
    out.push_back(left[i]);
    out.push_back(right[i]);
  }
  return out;
}

struct PlaybackCase {
  const char* name;
  std::string keys;
  Expected expected;
  Observed observed;
  friend void PrintTo(const PlaybackCase& c, std::ostream* os) { *os << c.name; }
};

class Playback : public ::testing::TestWithParam<PlaybackCase> {};

// Plays half a second through the kit, then renders the same module with the chosen mixer alone
// and turns its frames into port values. The two lists are compared by position, so the first
// interrupt has to play the first frame and none may be skipped or repeated.
TEST_P(Playback, MatchesTheMixerBeforeTheDevicesQuantisation) {
  std::vector<uint8_t> file = Song();
  uint16_t divisor = 0;
  std::vector<uint8_t> observed;
  {
    // The session ends with this block: MixerRender below makes a machine of its own, whose folder
    // has the same name and is deleted with it.
    KitSession session(GetParam().keys, file);
    divisor = session.kit.settings().timerDivisor;
    session.kit.start();
    // Attached after start() but before machine time advances, so the first value logged is the
    // first interrupt's.
    PortLog log(session.machine.machine().ports());
    session.machine.machine().advanceBy(Second / 2);
    session.kit.stop();
    observed = GetParam().observed(log);
  }

  // At 44191 Hz half a second is about 22095 interrupts. One fewer is compared, since the last may
  // fall outside the half second.
  size_t frames = vmk::ReplayRateHz(divisor) / 2 - 1;
  std::vector<int16_t> reference =
      kit_test::MixerRender(kit_test::ChosenMixer(), file, vmk::ReplayRateHz(divisor), frames);
  Samples samples;
  for (size_t i = 0; i < frames; ++i) samples.push_back({reference[2 * i], reference[2 * i + 1]});
  std::vector<uint8_t> expected = GetParam().expected(samples, divisor);
  ASSERT_GE(observed.size(), expected.size());
  observed.resize(expected.size());
  size_t differences = 0;
  for (size_t i = 0; i < expected.size(); ++i) differences += observed[i] != expected[i];
  EXPECT_EQ(differences, 0u);
}

// The first key, 1 to 8, picks the device. The DAC pair has left on 378h and right on 278h,
// whereas a stereo DAC gets both in turn through one port.
INSTANTIATE_TEST_SUITE_P(
    EveryDevice, Playback,
    ::testing::Values(
        PlaybackCase{"DacLpt1", "1C", Mono, [](const PortLog& log) { return log.writesTo(0x378); }},
        PlaybackCase{"DacLpt2", "2H", Mono, [](const PortLog& log) { return log.writesTo(0x278); }},
        PlaybackCase{"SoundBlaster", "3111", Mono, [](const PortLog& log) { return DspValues(log.writesTo(0x21C)); }},
        PlaybackCase{"Speaker", "48", SpeakerCounts, [](const PortLog& log) { return log.writesTo(0x42); }},
        PlaybackCase{"DacPair", "5C", LeftRight,
                     [](const PortLog& log) { return Interleave(log.writesTo(0x378), log.writesTo(0x278)); }},
        PlaybackCase{"SoundBlasterPro", "622C", LeftRight,
                     [](const PortLog& log) { return DspValues(log.writesTo(0x22C)); }},
        PlaybackCase{"StereoDacLpt1", "76", LeftRight, [](const PortLog& log) { return log.writesTo(0x378); }},
        PlaybackCase{"StereoDacLpt2", "8C", LeftRight, [](const PortLog& log) { return log.writesTo(0x278); }}),
    [](const auto& info) { return info.param.name; });

TEST(StereoDac, SelectsEachLatchBeforeItsByte) {
  KitSession session("7C", Song());
  session.kit.start();
  PortLog log(session.machine.machine().ports());
  session.machine.machine().advanceBy(Second / 100);
  session.kit.stop();
  // 37Ah is the control port that goes with 378h. Its low two bits have to run 1, 2, 1, 2, for the
  // left and the right byte; eight writes are four frames.
  std::vector<uint8_t> controls = log.writesTo(0x37A);
  ASSERT_GE(controls.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(controls[i] & 3, i % 2 ? 2 : 1);
}

// ---- A load that fails

TEST(FailedLoad, LeavesTheMachineAsItWas) {
  // The empty vector stands for a missing file, the other for a module of six channels. Either way
  // there is nothing to play, and start() has to leave vector, timer and mask alone.
  for (const auto& file : {std::vector<uint8_t>{}, [] {
         kit_test::ModulePlan plan = kit_test::SongPlan();
         plan.mark = "6CHN";
         plan.channels = 6;
         return kit_test::WriteModule(plan);
       }()}) {
    KitSession session("1C", file);
    EXPECT_EQ(session.loadResult, file.empty() ? pc::dos::FileNotFound : vmk::InvalidFormat);
    emu::Machine& machine = session.machine.machine();
    machine.ports().out8(PicData, 0xB8);
    pc::FarPointer saved = pc::GetVector(TimerVector);
    std::string screen = session.machine.console().output;
    session.kit.start();
    EXPECT_FALSE(session.kit.playing());
    EXPECT_EQ(pc::GetVector(TimerVector).offset, saved.offset);
    EXPECT_EQ(machine.pit().channel(0).count, 65536u);
    EXPECT_EQ(machine.pic().mask(), 0xB8);
    machine.advanceBy(Second / 10);
    session.kit.stop();
    // The session's destructor releases the kit again, so a second release() must do no harm.
    session.kit.release();
    EXPECT_EQ(session.machine.console().output, screen) << "nothing is reported";
  }
}

TEST(Release, GivesEveryBlockBack) {
  // This first load finds no file, so the figures below include what dialog and device set-up
  // hold, but no module.
  KitSession session("1C", {});
  emu::Machine& machine = session.machine.machine();
  uint16_t largest = machine.dosMemory().largestFree();
  size_t blocks = machine.dosMemory().blocks().size();
  ASSERT_EQ(session.kit.loadModule(session.machine.putFile("song.mod", Song()).c_str()), 0);
  EXPECT_GT(machine.dosMemory().blocks().size(), blocks + 2);
  session.kit.start();
  machine.advanceBy(Second / 10);
  session.kit.stop();
  session.kit.release();
  EXPECT_EQ(machine.dosMemory().largestFree(), largest);
  EXPECT_EQ(machine.dosMemory().blocks().size(), blocks);
}

// ---- Devices that are not there

struct AbsentCase {
  const char* profile;
  std::string keys;
  friend void PrintTo(const AbsentCase& c, std::ostream* os) { *os << c.profile << " keys " << c.keys; }
};

class AbsentDevice : public ::testing::TestWithParam<AbsentCase> {};

// A missing device does not stop the kit: it loads and plays, while the machine's sound is all
// zeros and the console gets nothing new.
TEST_P(AbsentDevice, PlaysIntoNothingSilently) {
  KitSession session(GetParam().keys, Song(), GetParam().profile);
  ASSERT_EQ(session.loadResult, 0);
  std::string screen = session.machine.console().output;
  session.kit.start();
  EXPECT_TRUE(session.kit.playing());
  std::vector<int16_t> sound = session.machine.record(Second / 2);
  session.kit.stop();
  EXPECT_EQ(sound, std::vector<int16_t>(sound.size(), 0));
  EXPECT_EQ(session.machine.console().output, screen);
}

// With sb=240 there is a card, but the keys choose 220h, so it is not the one addressed.
INSTANTIATE_TEST_SUITE_P(Profiles, AbsentDevice,
                         ::testing::Values(AbsentCase{"lpt=none", "1C"}, AbsentCase{"lpt=none", "5C"},
                                           AbsentCase{"lpt=none", "8C"}, AbsentCase{"sb=none", "311C"},
                                           AbsentCase{"sb=none", "622C"}, AbsentCase{"sb=240", "321C"},
                                           AbsentCase{"speaker=none", "4C"}));

struct BlasterNoteCase {
  const char* name;
  friend void PrintTo(const BlasterNoteCase& c, std::ostream* os) { *os << c.name; }
  const char* profile;
  std::string keys;
  bool noted;
};

class BlasterNote : public ::testing::TestWithParam<BlasterNoteCase> {};

// The dialog's 270h would overlap LPT2, so no card is there: said once on
// standard error, and nothing on the DOS console.
TEST_P(BlasterNote, SaysOnceWhy270hIsSilent) {
  ::testing::internal::CaptureStderr();
  KitSession session(GetParam().keys, Song(), GetParam().profile);
  session.kit.start();
  session.machine.record(Second / 10);
  session.kit.stop();
  std::string said = ::testing::internal::GetCapturedStderr();
  const std::string note =
      "machine: no Sound Blaster answers at 270h: a card there would share ports with LPT2 at 278h; no sound from "
      "it\n";
  // Comparing the whole text also catches a second copy of the note.
  EXPECT_EQ(said, GetParam().noted ? note : "");
  EXPECT_EQ(session.machine.console().output.find("278"), std::string::npos);
}

// The last case has no card at 220h either, but there the profile left it out and no ports
// overlap, so nothing is said.
INSTANTIATE_TEST_SUITE_P(Choices, BlasterNote,
                         ::testing::Values(BlasterNoteCase{"Blaster270", "", "371C", true},
                                           BlasterNoteCase{"BlasterPro270", "", "671C", true},
                                           BlasterNoteCase{"Blaster220", "", "321C", false},
                                           BlasterNoteCase{"NoBlasterAt220", "sb=none", "321C", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Whatever the file holds, the load answers and the kit gives every block back.
TEST(DamagedFiles, LoadOrRefuseAndLeaveNothingBehind) {
  // The fixed seed gives the same damaged files on each run.
  std::mt19937 random(1995);
  std::vector<uint8_t> good = kit_test::WriteModule(kit_test::SongPlan());
  KitSession session("1C", {});
  emu::Machine& machine = session.machine.machine();
  uint16_t largest = machine.dosMemory().largestFree();
  for (int round = 0; round < 60; ++round) {
    std::vector<uint8_t> file = good;
    if (round % 3 == 0) {
      // 20 of the 60 rounds are pure noise of up to 2999 bytes, some too short for a full header
      // of 1084.
      file.resize(random() % 3000);
      for (uint8_t& byte : file) byte = uint8_t(random());
    } else {
      // Later rounds do more damage: round 1 overwrites 2 bytes, round 59 does 60, some perhaps
      // twice. The cut after it can leave the file empty or, through the + 1, whole.
      for (int flips = 0; flips < 1 + round; ++flips) file[random() % file.size()] = uint8_t(random());
      file.resize(random() % (file.size() + 1));
    }
    // The result is ignored, since refusing is as good as loading; the calls below have to work
    // after either.
    session.kit.loadModule(session.machine.putFile("damaged.mod", file).c_str());
    session.kit.start();
    machine.advanceBy(Second / 50);
    session.kit.stop();
    session.kit.release();
    EXPECT_EQ(machine.dosMemory().largestFree(), largest) << "round " << round;
    EXPECT_EQ(machine.files().openCount(), 0);
  }
}

}  // namespace
