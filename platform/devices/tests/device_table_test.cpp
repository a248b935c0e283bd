// The device table: what each key takes, and the devices it puts on a machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "devices/device_table.h"
#include "devices/profile_text.h"

namespace {

struct ValueCase {
  const char* key;
  const char* value;
  bool accepted;
};

class DeviceValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DeviceValues, AreAcceptedOrNot) {
  const ValueCase& c = GetParam();
  const emu::DeviceEntry* entry = emu::FindDevice(c.key);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->accepts(c.value), c.accepted);
}

// The refused bases show the rules: 245 and 225 are not multiples of 10h, 240h has a trailing
// letter, and FFF0 would carry the GUS window, which reaches base + 107h, past FFFFh.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, DeviceValues,
    ::testing::Values(ValueCase{"gus", "any", true}, ValueCase{"gus", "none", true}, ValueCase{"gus", "260", true},
                      ValueCase{"gus", "", false}, ValueCase{"gus", "245", false}, ValueCase{"gus", "240h", false},
                      ValueCase{"gus", "FFF0", false}, ValueCase{"sb", "220", true}, ValueCase{"sb", "2a0", true},
                      ValueCase{"sb", "banana", false}, ValueCase{"sb", "225", false}, ValueCase{"sb", "fff8", false},
                      ValueCase{"lpt", "any", true}, ValueCase{"lpt", "none", true}, ValueCase{"lpt", "NONE", false},
                      ValueCase{"lpt", "378", false}, ValueCase{"speaker", "none", true},
                      ValueCase{"speaker", "1", false}, ValueCase{"speaker", "", false}),
    [](const auto& info) {
      std::string name = std::string(info.param.key) + "_" + info.param.value;
      // GoogleTest allows only letters, digits and underscores in these names, and they must be
      // unique; an empty value gives gus_.
      std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(uint8_t(c)); }, '_');
      return name;
    });

TEST(DeviceTable, NoKeyTwiceAndOneDeviceForEachDialogNumber) {
  std::set<std::string> keys;
  // A multiset keeps repeats, so a dialog number claimed by two devices makes the comparison below
  // fail; a set would hide it.
  std::multiset<int> numbers;
  for (const emu::DeviceEntry& entry : emu::DeviceTable()) {
    EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
    for (uint8_t number : entry.dialogNumbers) numbers.insert(number);
  }
  EXPECT_EQ(numbers, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(emu::FindDevice("joystick"), nullptr);
}

TEST(CardBases, AnyNoneOrOneHexadecimalBase) {
  using Bases = std::optional<std::vector<uint16_t>>;
  EXPECT_EQ(emu::ParseCardBases("none", 0x210, 0x230, 0xFFF0), Bases(std::vector<uint16_t>{}));
  EXPECT_EQ(emu::ParseCardBases("any", 0x210, 0x230, 0xFFF0), Bases(std::vector<uint16_t>{0x210, 0x220, 0x230}));
  // The 210h to 230h limits bound only what any gives; a base named outright may lie outside them,
  // up to the last argument.
  EXPECT_EQ(emu::ParseCardBases("2a0", 0x210, 0x230, 0xFFF0), Bases(std::vector<uint16_t>{0x2A0}));
  for (const char* bad : {"", "245", "x", "240h", "10000", "fff0 "})
    EXPECT_EQ(emu::ParseCardBases(bad, 0x210, 0x230, 0xFFE0), std::nullopt) << bad;
}

// The devices of the kit's dialog on a machine of the given profile text.
struct Installed {
  explicit Installed(const std::string& text) : machine(profileOf(text)), bind(machine) {
    emu::InstallDevices(machine, emu::DialogDeviceKeys(), devices);
  }
  static emu::Profile profileOf(const std::string& text) {
    emu::Profile profile;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return a profile.
    EXPECT_EQ(emu::ApplyProfileText(profile, text), "");
    return profile;
  }
  // Does the DSP reset handshake: 1 then 0 at base + 6, after which the card offers AAh once at
  // base + Ah. The read uses the answer up, so each call resets anew.
  bool blasterAnswersAt(uint16_t base) {
    machine.ports().out8(uint16_t(base + 6), 1);
    machine.ports().out8(uint16_t(base + 6), 0);
    return machine.ports().in8(uint16_t(base + 0xA)) == 0xAA;
  }
  // Reads the status port, where a DAC answers DFh; with no device there the bus gives FFh.
  bool dacAt(uint16_t port) { return machine.ports().in8(uint16_t(port + 1)) == 0xDF; }

  // The order matters: members are destroyed in reverse, and the speaker's destructor still clears
  // its callbacks on the machine, so devices must go first.
  emu::Machine machine;
  emu::BindScope bind;
  emu::SoundDevices devices;
};

TEST(InstallDevices, TheDialogsDevicesByDefault) {
  EXPECT_EQ(emu::DialogDeviceKeys(), (std::vector<std::string_view>{"lpt", "sb", "speaker"}));
  Installed installed("");
  EXPECT_EQ(installed.devices.size(), 4u) << "two DACs, the card, the speaker";
  EXPECT_TRUE(installed.dacAt(0x378));
  EXPECT_TRUE(installed.dacAt(0x278));
  // One card answers at all six bases, so it counts once above. 270h is left out because its ports
  // would cover LPT2 at 278h.
  for (uint16_t base = 0x210; base <= 0x260; base += 0x10) EXPECT_TRUE(installed.blasterAnswersAt(base)) << base;
}

TEST(InstallDevices, NoneLeavesEachOut) {
  Installed installed("lpt=none,sb=none,speaker=none");
  EXPECT_TRUE(installed.devices.empty());
  EXPECT_FALSE(installed.dacAt(0x378));
  EXPECT_FALSE(installed.blasterAnswersAt(0x220));
}

TEST(InstallDevices, BlasterAtOnePort) {
  Installed installed("sb=240,speaker=none");
  EXPECT_EQ(installed.devices.size(), 3u);
  EXPECT_TRUE(installed.blasterAnswersAt(0x240));
  EXPECT_FALSE(installed.blasterAnswersAt(0x220));
}

TEST(InstallDevices, BlasterOverLpt2WhenThereAreNoParallelPorts) {
  Installed installed("lpt=none,sb=270");
  EXPECT_EQ(installed.devices.size(), 2u) << "the card, the speaker";
  EXPECT_TRUE(installed.blasterAnswersAt(0x270));
}

TEST(InstallDevices, OnlyTheKeysItIsGiven) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  emu::SoundDevices devices;
  // With no profile text lpt stands at any, yet only the keys passed here are installed.
  emu::InstallDevices(machine, {"speaker"}, devices);
  EXPECT_EQ(devices.size(), 1u);
  EXPECT_EQ(machine.ports().in8(0x378 + 1), 0xFF) << "no DAC on LPT1";
}

}  // namespace
