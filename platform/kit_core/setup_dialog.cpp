/*
 * Asks for the sound device, the card's port and IRQ where the device needs them, and the replay
 * rate, and turns the keys into a settings value. Each question goes through one prompt loop that
 * takes a key test and returns the accepted key, or 0 to end. That 0 makes the dialog return the
 * defaults at once.
 */
#include "setup_dialog.h"

#include "pc/pc.h"

namespace vmk {

namespace {

// The dialog's texts, CR LF line ends, '$'-terminated for DOS.
constexpr const char* TitleText =
    "VMK 1.0 - Velmoor Module Kit\r\n"
    "Magazine edition: 4-channel modules mixed in software\r\n"
    "\r\n$";

constexpr const char* DeviceText =
    "Select a SoundDevice :\r\n"
    "1. Soundplayer / Covox speechthing in LPT1\r\n"
    "2. Soundplayer / Covox speechthing in LPT2\r\n"
    "3. Soundblaster\r\n"
    "4. Internal Speaker\r\n"
    "5. Soundplayers in LPT1 and LPT2  * STEREO *\r\n"
    "6. Soundblaster PRO               * STEREO *\r\n"
    "7. Stereo-Soundplayer in LPT1     * STEREO *\r\n"
    "8. Stereo-Soundplayer in LPT2     * STEREO *\r\n"
    "Select:$";

constexpr const char* PortText =
    "Select Soundblaster port :\r\n"
    "1. 210h\r\n"
    "2. 220h\r\n"
    "3. 230h\r\n"
    "4. 240h\r\n"
    "5. 250h\r\n"
    "6. 260h\r\n"
    "7. 270h\r\n"
    "Select:$";

constexpr const char* IrqText =
    "Select Soundblaster IRQ :\r\n"
    "1. IRQ 5\r\n"
    "2. IRQ 7\r\n"
    "Select:$";

constexpr const char* RateText =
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
    "Select:$";

// Each answer ends its line, and an empty line parts the questions.
constexpr const char* AnswerEnd = "\r\n\r\n$";
constexpr const char* LastAnswerEnd = "\r\n$";

bool IsDigitIn(uint8_t key, uint8_t first, uint8_t last) { return key >= first && key <= last; }

// Shows `text`, waits for a key that `accepts` takes and echoes it. Keys
// that are not accepted, Ctrl-C among them, are dropped without a trace.
// Returns 0 when the user asked the program to end instead of answering.
template <typename Accepts>
uint8_t Ask(const char* text, Accepts accepts) {
  pc::dos::PrintString(text);
  uint8_t key;
  for (;;) {
    key = pc::dos::ReadKey();
    if (accepts(key)) break;
    // Looked at only after a refused key, so an accepted answer still counts when the end was
    // requested meanwhile.
    if (pc::QuitRequested()) return 0;
  }
  // The '$' ends the string for DOS, which has no use for a terminating zero.
  const char echo[] = {char(key), '$'};
  pc::dos::PrintString(echo);
  return key;
}

}  // namespace

uint16_t TimerDivisorForKey(uint8_t key) {
  // A digit n stands for 4n kHz; the quotient is cut and raised by one, so '5' gives 1192 / 20 + 1
  // = 60, which is 19886 Hz.
  if (IsDigitIn(key, '1', '9')) return uint16_t(1192 / (4 * (key - '0')) + 1);
  if (key == 'C' || key == 'c') return 27;
  if (key == 'H' || key == 'h') return 19;
  return 0;
}

Settings RunSetupDialog() {
  Settings settings;
  pc::dos::PrintString(TitleText);
  uint8_t device = Ask(DeviceText, [](uint8_t key) { return IsDigitIn(key, '1', '8'); });
  // A fresh value drops the answers given so far, so a half-answered dialog never mixes them with
  // defaults.
  if (!device) return Settings{};
  settings.device = SoundDevice(device - '0');
  pc::dos::PrintString(AnswerEnd);
  if (UsesBlaster(settings.device)) {
    uint8_t port = Ask(PortText, [](uint8_t key) { return IsDigitIn(key, '1', '7'); });
    if (!port) return Settings{};
    // Key '2' gives 0x200 + 0x20 = 0x220.
    settings.blasterPort = uint16_t(0x200 + 0x10 * (port - '0'));
    pc::dos::PrintString(AnswerEnd);
    uint8_t irq = Ask(IrqText, [](uint8_t key) { return IsDigitIn(key, '1', '2'); });
    if (!irq) return Settings{};
    settings.blasterIrq = irq == '1' ? 5 : 7;
    pc::dos::PrintString(AnswerEnd);
  }
  // The divisor function is the key test too, so accepted keys and divisors cannot drift apart,
  // and the divisor stored below is never 0, by which ReplayRateHz would divide.
  uint8_t rate = Ask(RateText, [](uint8_t key) { return TimerDivisorForKey(key) != 0; });
  if (!rate) return Settings{};
  settings.timerDivisor = TimerDivisorForKey(rate);
  pc::dos::PrintString(LastAnswerEnd);
  return settings;
}

}  // namespace vmk
