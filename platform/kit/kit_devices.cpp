/*
 * Reads the lpt, sb and speaker settings from a machine's profile and connects the matching
 * devices to its ports and sound output. The parallel ports go first, because the addresses they
 * take decide whether the Sound Blaster can be added after them. Each device is registered with
 * the machine and then handed to the caller's vector, which owns it from there on.
 */
#include "kit/kit_devices.h"

#include <iostream>

#include "devices/lpt_dac.h"
#include "devices/sound_blaster.h"
#include "devices/speaker.h"

namespace emu {

namespace {

// 270h, the dialog's last choice, would share ports with LPT2 at 278h.
constexpr uint16_t FirstBlasterPort = 0x210;
constexpr uint16_t LastBlasterPort = 0x260;
// The last base at which the card's whole port range still ends at or below FFFFh.
constexpr uint32_t HighestBlasterPort = 0x10000 - SoundBlaster::PortCount;
constexpr uint16_t BiosDataSegment = 0x40;
constexpr uint16_t ParallelPortEntries[] = {0x08, 0x0A};

template <typename Device>
void AddSound(Machine& machine, std::vector<std::unique_ptr<SoundSource>>& devices,
              std::unique_ptr<Device> device) {
  // Registered while `device` still holds the object; after the move below the pointer is null.
  machine.addSoundSource(*device);
  devices.push_back(std::move(device));
}

// Reads a setting, or reports it and answers "not there".
template <typename Parsed>
std::optional<Parsed> Setting(const Machine& machine, const char* key, const char* choices,
                              std::optional<Parsed> (*parse)(const std::string&)) {
  std::string text = machine.profile().device(key, "any");
  std::optional<Parsed> parsed = parse(text);
  if (!parsed)
    std::cerr << "machine: " << key << "=" << text << " is not " << choices << "; no " << key
              << " device\n";
  return parsed;
}

// A card placed over a parallel port is reported and left out.
bool SharesPorts(const std::vector<uint16_t>& blasterPorts, const std::vector<uint16_t>& parallelPorts) {
  // Two ranges overlap when each starts before the other ends. With a card at 270h, the parallel
  // port at 278h starts inside the card's range and ends after 270h, so both conditions hold.
  // Ranges that only touch do not count.
  for (uint16_t base : blasterPorts)
    for (uint16_t parallel : parallelPorts)
      if (parallel + LptDac::PortCount > base && parallel < base + SoundBlaster::PortCount) {
        std::cerr << "machine: a Sound Blaster at " << std::hex << base << "h shares ports with the parallel port at "
                  << parallel << "h" << std::dec << "; no sb device\n";
        // One clash rules out the whole card, even if its other bases are free.
        return true;
      }
  return false;
}

}  // namespace

std::optional<std::vector<uint16_t>> ParseBlasterPorts(const std::string& text) {
  return ParseCardBases(text, FirstBlasterPort, LastBlasterPort, HighestBlasterPort);
}

std::optional<bool> ParsePresence(const std::string& text) {
  if (text == "any") return true;
  if (text == "none") return false;
  return std::nullopt;
}

void InstallKitDevices(Machine& machine, std::vector<std::unique_ptr<SoundSource>>& devices) {
  std::vector<uint16_t> parallelPorts;
  // An unreadable setting counts as "none" here, since Setting has already reported it.
  if (Setting(machine, "lpt", "any or none", ParsePresence).value_or(false)) {
    for (uint16_t entry : ParallelPortEntries) {
      // The BIOS data area keeps the base ports of LPT1 and LPT2 at 0040:0008 and 0040:000A; zero
      // means that there is no such port.
      uint16_t port = machine.memory().read16(Memory::linear(BiosDataSegment, entry));
      if (port == 0) continue;
      auto dac = std::make_unique<LptDac>();
      machine.ports().attach(port, LptDac::PortCount, *dac);
      AddSound(machine, devices, std::move(dac));
      parallelPorts.push_back(port);
    }
  }
  auto blasterPorts = Setting(machine, "sb", "any, none or a base port in hexadecimal (such as 220)",
                              ParseBlasterPorts);
  if (blasterPorts && !blasterPorts->empty() && !SharesPorts(*blasterPorts, parallelPorts)) {
    auto card = std::make_unique<SoundBlaster>();
    // One card answers at each base, so a program finds the same card state whichever base it
    // picks, and the sound is added once.
    for (uint16_t port : *blasterPorts) machine.ports().attach(port, SoundBlaster::PortCount, *card);
    AddSound(machine, devices, std::move(card));
  }
  if (Setting(machine, "speaker", "any or none", ParsePresence).value_or(false))
    AddSound(machine, devices, std::make_unique<Speaker>(machine));
}

}  // namespace emu
