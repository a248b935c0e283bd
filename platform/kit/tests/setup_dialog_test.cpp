/*
 * Types keys into the setup dialog and checks the settings it returns and the text it prints.
 * RunDialog queues the keys on a KitMachine, runs the dialog and expects every key to be used up.
 * The keys follow the order of the questions: device, then port and IRQ for the two Sound
 * Blasters, then replay rate. Each run gets a KitMachine of its own, so that neither keys nor
 * output carry over to the next.
 */
#include <gtest/gtest.h>

#include "kit_core/setup_dialog.h"
#include "kit_machine.h"

namespace {

using kit_test::KitMachine;
using vmk::Settings;
using vmk::SoundDevice;

constexpr const char* Title =
    "VMK 1.0 - Velmoor Module Kit\r\n"
    "Magazine edition: 4-channel modules mixed in software\r\n"
    "\r\n";
// Ends right after "Select:" without a line end, because the accepted key is echoed there;
// Answered adds the key and the line end.
constexpr const char* DeviceQuestion =
    "Select a SoundDevice :\r\n"
    "1. Soundplayer / Covox speechthing in LPT1\r\n"
    "2. Soundplayer / Covox speechthing in LPT2\r\n"
    "3. Soundblaster\r\n"
    "4. Internal Speaker\r\n"
    "5. Soundplayers in LPT1 and LPT2  * STEREO *\r\n"
    "6. Soundblaster PRO               * STEREO *\r\n"
    "7. Stereo-Soundplayer in LPT1     * STEREO *\r\n"
    "8. Stereo-Soundplayer in LPT2     * STEREO *\r\n"
    "Select:";
constexpr const char* PortQuestion =
    "Select Soundblaster port :\r\n"
    "1. 210h\r\n2. 220h\r\n3. 230h\r\n4. 240h\r\n5. 250h\r\n6. 260h\r\n7. 270h\r\n"
    "Select:";
constexpr const char* IrqQuestion =
    "Select Soundblaster IRQ :\r\n"
    "1. IRQ 5\r\n"
    "2. IRQ 7\r\n"
    "Select:";
constexpr const char* RateQuestion =
    "Select Replay-Rate :\r\n"
    "1. 4000 Hz (for real slow computers)\r\n"
    "2. 8000 Hz (286)\r\n"
    "3. 12000 Hz (286)\r\n"
    "4. 16000 Hz (some 286)\r\n"
    "5. 20000 Hz (some 286)\r\n"
    "6. 24000 Hz (some 386)          Higher than 20000 works, but does\r\n"
    "7. 28000 Hz (386)               not sound good on the internal speaker.\r\n"
    "8. 32000 Hz (386)\r\n"
    "9. 36000 Hz (Some 386)\r\n"
    "C. 44100 Hz (Some 386)\r\n"
    "H. 62799 Hz (Some 386/486)\r\n"
    "Select:";

std::string Answered(const char* question, char key) { return std::string(question) + key + "\r\n"; }

// All keys must be queued before the dialog starts, since it returns only when the last question
// is answered. Too few keys end in KeysRanOut, too many fail the check below.
Settings RunDialog(KitMachine& kit, const std::string& keys) {
  kit.type(keys);
  Settings settings = vmk::RunSetupDialog();
  EXPECT_TRUE(kit.console().keys.empty()) << "keys left over";
  return settings;
}

// ---- Replay rates

struct RateCase {
  // The rates fit a timer clock of 1193180 Hz divided by the divisor and cut to a whole number:
  // 1193180 / 27 gives 44191, though the menu says 44100 for that key.
  char key;
  uint16_t divisor;
  uint32_t rateHz;
  friend void PrintTo(const RateCase& c, std::ostream* os) { *os << "key " << c.key; }
};

class ReplayRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(ReplayRate, KeyGivesDivisorAndRate) {
  KitMachine kit;
  // Device 1 asks for neither port nor IRQ, so the second key already answers the rate question.
  Settings settings = RunDialog(kit, std::string("1") + GetParam().key);
  EXPECT_EQ(settings.timerDivisor, GetParam().divisor);
  EXPECT_EQ(vmk::ReplayRateHz(settings.timerDivisor), GetParam().rateHz);
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, ReplayRate,
                         ::testing::Values(RateCase{'1', 299, 3990}, RateCase{'2', 150, 7954},
                                           RateCase{'3', 100, 11931}, RateCase{'4', 75, 15909},
                                           RateCase{'5', 60, 19886}, RateCase{'6', 50, 23863},
                                           RateCase{'7', 43, 27748}, RateCase{'8', 38, 31399},
                                           RateCase{'9', 34, 35093}, RateCase{'C', 27, 44191},
                                           RateCase{'c', 27, 44191}, RateCase{'H', 19, 62798},
                                           RateCase{'h', 19, 62798}));

TEST(ReplayRateKeys, OthersAreNotRates) {
  // A divisor of 0 means that the key stands for no rate. The letters next to C and H are here to
  // show that no range of letters is accepted.
  for (int key : {int('0'), int('A'), int('a'), int('D'), int('G'), int('I'), int(' '), int('\r'), 0x03, 0x1B, 0x00, 0xFF})
    EXPECT_EQ(vmk::TimerDivisorForKey(uint8_t(key)), 0) << "key " << key;
}

// ---- Paths through the questions, text for text

struct PathCase {
  const char* name;
  std::string keys;
  Settings expected;
  std::string screen;
  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class DialogPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(DialogPath, ShowsTheQuestionsAndKeepsTheAnswers) {
  KitMachine kit;
  Settings settings = RunDialog(kit, GetParam().keys);
  EXPECT_EQ(settings.device, GetParam().expected.device);
  EXPECT_EQ(settings.timerDivisor, GetParam().expected.timerDivisor);
  // Port and IRQ count only for the devices that ask for them; the zeros in the other cases are
  // never compared.
  if (vmk::UsesBlaster(settings.device)) {
    EXPECT_EQ(settings.blasterPort, GetParam().expected.blasterPort);
    EXPECT_EQ(settings.blasterIrq, GetParam().expected.blasterIrq);
  }
  EXPECT_EQ(kit.console().output, GetParam().screen);
}

// The blank line between an answer and the next question; none follows the last answer.
std::string Gap() { return "\r\n"; }

// The expected settings are device, port, IRQ and divisor. "3229" reads as Sound Blaster, 220h,
// IRQ 7 and divisor 34. The echo keeps the case of the key, so 'h' is shown as 'h'.
INSTANTIATE_TEST_SUITE_P(
    Questions, DialogPath,
    ::testing::Values(
        PathCase{"SpeakerGoesStraightToTheRate", "4C",
                 {SoundDevice::Speaker, 0, 0, 27},
                 std::string(Title) + Answered(DeviceQuestion, '4') + Gap() + Answered(RateQuestion, 'C')},
        PathCase{"SoundBlasterAsksPortAndIrq", "3229",
                 {SoundDevice::SoundBlaster, 0x220, 7, 34},
                 std::string(Title) + Answered(DeviceQuestion, '3') + Gap() + Answered(PortQuestion, '2') +
                     Gap() + Answered(IrqQuestion, '2') + Gap() + Answered(RateQuestion, '9')},
        PathCase{"SoundBlasterProAsksPortAndIrq", "671h",
                 {SoundDevice::SoundBlasterPro, 0x270, 5, 19},
                 std::string(Title) + Answered(DeviceQuestion, '6') + Gap() + Answered(PortQuestion, '7') +
                     Gap() + Answered(IrqQuestion, '1') + Gap() + Answered(RateQuestion, 'h')},
        PathCase{"ParallelPortDevice", "81",
                 {SoundDevice::StereoDacLpt2, 0, 0, 299},
                 std::string(Title) + Answered(DeviceQuestion, '8') + Gap() + Answered(RateQuestion, '1')}),
    [](const auto& info) { return info.param.name; });

TEST(DialogDevices, EachKeyChoosesItsDevice) {
  for (int device = 1; device <= 8; ++device) {
    KitMachine kit;
    // Devices 3 and 6 need two more answers, port and IRQ, so their keys are "3115" and "6115",
    // against "15" for device 1.
    std::string keys = std::to_string(device) + (device == 3 || device == 6 ? "11" : "") + "5";
    EXPECT_EQ(RunDialog(kit, keys).device, SoundDevice(device));
  }
}

// ---- Keys that are not accepted

TEST(DialogKeys, IgnoredKeysPrintNothing) {
  KitMachine plain;
  Settings expected = RunDialog(plain, "611C");
  KitMachine noisy;
  // Not one of them answers any question; 9 and 8 answer none before the rate.
  const std::string junk = std::string("0aZ \r\x03\x1b", 7);
  // Without the junk the keys are 9, 6, 9, 8, 1, 3, 1, C. The device question skips 9 and takes 6,
  // the port question skips 9 and 8 and takes 1, the IRQ question skips 3 and takes 1, and C sets
  // the rate.
  Settings settings =
      RunDialog(noisy, junk + "9" + "6" + junk + "98" + "1" + junk + "3" + "1" + junk + "C");
  // Equal output shows that an ignored key is not echoed and does not bring its question up again.
  EXPECT_EQ(noisy.console().output, plain.console().output);
  EXPECT_EQ(settings.device, expected.device);
  EXPECT_EQ(settings.blasterPort, 0x210);
  EXPECT_EQ(settings.blasterIrq, 5);
  EXPECT_EQ(settings.timerDivisor, 27);
}

TEST(DialogKeys, IrqQuestionTakesOnlyOneAndTwo) {
  for (auto [key, irq] : {std::pair{'1', 5}, std::pair{'2', 7}}) {
    KitMachine kit;
    // "33" chooses the Sound Blaster at 230h, and the final "1" is the rate. Among the ignored
    // keys are 5 and 7, the IRQ numbers themselves: the answer is the menu entry, not the number.
    Settings settings = RunDialog(kit, std::string("33") + "0345789" + key + "1");
    EXPECT_EQ(settings.blasterIrq, irq);
  }
}

TEST(DialogKeys, WaitsUntilAKeyIsAccepted) {
  KitMachine kit;
  // No key here answers the device question, so the dialog reads all four and asks for a fifth,
  // which the empty queue turns into KeysRanOut.
  kit.type("09xy");
  EXPECT_THROW(vmk::RunSetupDialog(), kit_test::KeysRanOut);
  // The question stands there once, with no echo after it, although four keys were read.
  EXPECT_EQ(kit.console().output, std::string(Title) + DeviceQuestion);
}

}  // namespace
