/*
 * Turns the keys gus, lpt, sb and speaker into the sound devices of a machine. InstallDevices
 * finds each key in one table, asks the machine's profile for its value and calls the entry's
 * install function, which makes the devices, registers them with the machine as sound sources and
 * leaves them in the caller's list. The two cards with a choice of base use one parser both to
 * check a value and to install from it, so the two cannot disagree. The parallel ports are read
 * from the BIOS data area during installation, so that area must be filled in before.
 */
#include "devices/device_table.h"

#include <charconv>
#include <iostream>

#include "devices/gf1.h"
#include "devices/lpt_dac.h"
#include "devices/sound_blaster.h"
#include "devices/speaker.h"

namespace emu {

namespace {

// The GUS prompt's choices, 200h + 10h x digit; the card's high window
// reaches P+107h.
constexpr uint16_t FirstGusBase = 0x200;
constexpr uint16_t LastGusBase = 0x290;
// FEF0h + 107h = FFF7h still fits in 16 bits; the next base, FF00h, would reach 10007h.
constexpr uint32_t HighestGusBase = 0xFEF0;
// The kit dialog's Sound Blaster ports but 270h, which would share ports with
// LPT2 at 278h.
constexpr uint16_t FirstBlasterPort = 0x210;
constexpr uint16_t LastBlasterPort = 0x260;
// The highest base whose ports all lie below 10000h, a value that itself needs more than 16 bits.
constexpr uint32_t HighestBlasterPort = 0x10000 - SoundBlaster::PortCount;
constexpr uint16_t BiosDataSegment = 0x40;
// Offsets of the port words of LPT1 and LPT2; InstallBlaster relies on LPT2 being the second.
constexpr uint16_t ParallelPortEntries[] = {0x08, 0x0A};

template <typename Device>
void AddSound(Machine& machine, SoundDevices& devices, std::unique_ptr<Device> device) {
  // The machine is given the object before the pointer moves into the list; the move does not
  // change the object's address. The list owns it from then on.
  machine.addSoundSource(*device);
  devices.push_back(std::move(device));
}

bool IsPresence(const std::string& value) { return value == "any" || value == "none"; }

// An empty list is a valid answer, for "none"; nullopt marks a value that cannot be used.
std::optional<std::vector<uint16_t>> GusBases(const std::string& value) {
  return ParseCardBases(value, FirstGusBase, LastGusBase, HighestGusBase);
}
std::optional<std::vector<uint16_t>> BlasterPorts(const std::string& value) {
  return ParseCardBases(value, FirstBlasterPort, LastBlasterPort, HighestBlasterPort);
}

void InstallGus(Machine& machine, const std::string& value, SoundDevices& devices) {
  std::vector<uint16_t> bases = GusBases(value).value_or(std::vector<uint16_t>{});
  if (bases.empty()) return;
  auto card = std::make_unique<Gf1>();
  // One card answers at every base in the list, so "any" makes a single card at 200h, 210h and so
  // on up to 290h.
  for (uint16_t base : bases) card->attach(machine.ports(), base);
  AddSound(machine, devices, std::move(card));
}

// A stereo Soundplayer on each parallel port the BIOS lists; with its select
// lines left alone it plays as a plain mono DAC.
void InstallParallelDacs(Machine& machine, const std::string& value, SoundDevices& devices) {
  if (value != "any") return;
  for (uint16_t entry : ParallelPortEntries) {
    uint16_t port = machine.memory().read16(Memory::linear(BiosDataSegment, entry));
    // The BIOS lists a missing port as zero.
    if (port == 0) continue;
    auto dac = std::make_unique<LptDac>();
    machine.ports().attach(port, LptDac::PortCount, *dac);
    AddSound(machine, devices, std::move(dac));
  }
}

// The card sb=any puts at 210h-260h. The dialog also offers 270h, where a card
// would share ports with LPT2 at 278h, so none is there; the first access to
// those ports says once why the music is silent. They answer like empty ones.
class AnyBlaster : public SoundBlaster {
 public:
  AnyBlaster(Machine& machine, uint16_t parallelPort) : note_(parallelPort) {
    // With LPT2 at 278h the note takes the eight ports 270h-277h and stops before LPT2's own. With
    // LPT2 elsewhere or missing, nothing is attached.
    if (parallelPort > LeftOutPort && parallelPort < LeftOutPort + SoundBlaster::PortCount)
      machine.ports().attach(LeftOutPort, uint16_t(parallelPort - LeftOutPort), note_);
  }

 private:
  static constexpr uint16_t LeftOutPort = LastBlasterPort + 0x10;

  class Note : public PortDevice {
   public:
    explicit Note(uint16_t parallelPort) : parallelPort_(parallelPort) {}
    uint8_t in8(uint16_t) override {
      say();
      return 0xFF;
    }
    void out8(uint16_t, uint8_t) override { say(); }

   private:
    void say() {
      // A program may poll these ports many times, so only the first access prints.
      if (said_) return;
      said_ = true;
      std::cerr << "machine: no Sound Blaster answers at " << std::hex << LeftOutPort
                << "h: a card there would share ports with LPT2 at " << parallelPort_ << std::dec
                << "h; no sound from it\n";
    }
    uint16_t parallelPort_;
    bool said_ = false;
  };
  Note note_;
};

// A Sound Blaster Pro answering at whichever base a program uses.
void InstallBlaster(Machine& machine, const std::string& value, SoundDevices& devices) {
  std::vector<uint16_t> ports = BlasterPorts(value).value_or(std::vector<uint16_t>{});
  if (ports.empty()) return;
  uint16_t lpt2 = machine.memory().read16(Memory::linear(BiosDataSegment, ParallelPortEntries[1]));
  // Only "any" brings the note about 270h; a given port makes a plain card. Both sides convert to
  // a pointer to SoundBlaster, which is the type AddSound then sees.
  auto card = value == "any" ? std::make_unique<AnyBlaster>(machine, lpt2) : std::make_unique<SoundBlaster>();
  for (uint16_t port : ports) card->attach(machine.ports(), port);
  AddSound(machine, devices, std::move(card));
}

void InstallSpeaker(Machine& machine, const std::string& value, SoundDevices& devices) {
  if (value == "any") AddSound(machine, devices, std::make_unique<Speaker>(machine));
}

constexpr uint8_t ParallelDialogNumbers[] = {1, 2, 5, 7, 8};
constexpr uint8_t BlasterDialogNumbers[] = {3, 6};
constexpr uint8_t SpeakerDialogNumbers[] = {4};

// Each entry pairs the check of a value with the function that installs from it. The gus entry has
// no dialog numbers, which keeps it out of DialogDeviceKeys.
const DeviceEntry Devices[] = {
    {"gus", "any, none or a base port in hexadecimal (such as 240)",
     [](const std::string& value) { return GusBases(value).has_value(); }, {}, InstallGus},
    {"lpt", "any or none", IsPresence, ParallelDialogNumbers, InstallParallelDacs},
    {"sb", "any, none or a base port in hexadecimal (such as 220)",
     [](const std::string& value) { return BlasterPorts(value).has_value(); }, BlasterDialogNumbers, InstallBlaster},
    {"speaker", "any or none", IsPresence, SpeakerDialogNumbers, InstallSpeaker},
};

}  // namespace

std::span<const DeviceEntry> DeviceTable() { return Devices; }

// The result points into the static table and stays valid; an unknown key gives null.
const DeviceEntry* FindDevice(std::string_view key) {
  for (const DeviceEntry& entry : Devices)
    if (key == entry.key) return &entry;
  return nullptr;
}

// Gives no base for "none", every 10h from firstAny to lastAny inclusive for "any", or the one
// base written in hexadecimal. The limit `highest` applies only to a written base, which may lie
// outside the range of "any".
std::optional<std::vector<uint16_t>> ParseCardBases(const std::string& text, uint16_t firstAny, uint16_t lastAny,
                                                    uint32_t highest) {
  std::vector<uint16_t> bases;
  if (text == "none") return bases;
  if (text == "any") {
    // The 32-bit counter can step past lastAny without wrapping. 210h to 260h gives six bases.
    for (uint32_t base = firstAny; base <= lastAny; base += 0x10) bases.push_back(uint16_t(base));
    return bases;
  }
  uint32_t base = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), base, 16);
  // The whole text must be digits: "0x240" stops at the x and is refused, as is "245", which is no
  // multiple of 10h. Since base has 32 bits, "10240" fails the limit instead of being cut down to
  // 240h.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || base > highest || base % 0x10 != 0)
    return std::nullopt;
  bases.push_back(uint16_t(base));
  return bases;
}

void InstallDevices(Machine& machine, const std::vector<std::string_view>& keys, SoundDevices& devices) {
  for (std::string_view key : keys) {
    const DeviceEntry* entry = FindDevice(key);
    // Keys that are not in the table are passed over without a message.
    if (entry) entry->install(machine, machine.profile().device(entry->key, "any"), devices);
  }
}

std::vector<std::string_view> DialogDeviceKeys() {
  std::vector<std::string_view> keys;
  for (const DeviceEntry& entry : Devices)
    if (!entry.dialogNumbers.empty()) keys.push_back(entry.key);
  return keys;
}

}  // namespace emu
