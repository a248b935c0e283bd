// The sound devices a machine can have, as data: one entry per device with
// the profile key that places it, what the key takes, the kit dialog's
// device numbers it answers and its installer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "emu/machine.h"
#include "emu/sound_source.h"

namespace emu {

using SoundDevices = std::vector<std::unique_ptr<SoundSource>>;

struct DeviceEntry {
  const char* key;
  // What the key takes, as a message names it.
  const char* values;
  bool (*accepts)(const std::string& value);
  // The module kit's dialog numbers (1-8) this device plays; none for a
  // device the kit does not drive.
  std::span<const uint8_t> dialogNumbers;
  // Puts the device on the machine where an accepted value places it and
  // adds it to the sound output; the device lives in `devices`.
  void (*install)(Machine& machine, const std::string& value, SoundDevices& devices);
};

std::span<const DeviceEntry> DeviceTable();
// Nothing for a key that names no device.
const DeviceEntry* FindDevice(std::string_view key);

// Where a card sits, as its profile value says: "none" nowhere; "any" at every
// base from `firstAny` to `lastAny`, 10h apart; or one hexadecimal base, a
// multiple of 10h up to `highest`. Empty for a value it cannot read.
std::optional<std::vector<uint16_t>> ParseCardBases(const std::string& text, uint16_t firstAny, uint16_t lastAny,
                                                    uint32_t highest);

// Installs the devices of `keys` where the machine's profile places them
// ("any" for a key it leaves out). The profile's values are the ones
// ApplyProfileText accepted.
void InstallDevices(Machine& machine, const std::vector<std::string_view>& keys, SoundDevices& devices);

// The keys of the devices that the kit's dialog offers, in table order.
std::vector<std::string_view> DialogDeviceKeys();

}  // namespace emu
