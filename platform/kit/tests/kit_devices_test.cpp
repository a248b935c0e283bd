/*
 * Checks the device settings in two stages: first the parsers alone, then InstallKitDevices on an
 * emulated machine built from profile text. The second stage probes the ports as a program would,
 * so it sees what answers there as well as how many devices were made.
 */
#include <gtest/gtest.h>

#include "kit/kit_devices.h"

namespace {

using emu::ParseBlasterPorts;
using emu::ParsePresence;

TEST(BlasterSetting, AnyNoneOrAPort) {
  EXPECT_EQ(ParseBlasterPorts("any"), (std::vector<uint16_t>{0x210, 0x220, 0x230, 0x240, 0x250, 0x260}));
  EXPECT_EQ(ParseBlasterPorts("none"), std::vector<uint16_t>{});
  EXPECT_EQ(ParseBlasterPorts("220"), std::vector<uint16_t>{0x220});
  // 2A0h lies outside the bases that "any" covers, but a port named on its own may be higher.
  EXPECT_EQ(ParseBlasterPorts("2a0"), std::vector<uint16_t>{0x2A0});
  for (const char* bad : {"", "22", "225", "0x220", "220h", "FFF8", "10000", "pro", "-220"})
    EXPECT_FALSE(ParseBlasterPorts(bad)) << bad;
}

TEST(PresenceSetting, AnyOrNone) {
  EXPECT_EQ(ParsePresence("any"), true);
  EXPECT_EQ(ParsePresence("none"), false);
  for (const char* bad : {"", "yes", "1", "NONE", "378"}) EXPECT_FALSE(ParsePresence(bad)) << bad;
}

struct Installed {
  explicit Installed(const std::string& text) : machine(profile(text)), bind(machine) {
    emu::InstallKitDevices(machine, devices);
  }
  static emu::Profile profile(const std::string& text) {
    emu::Profile profile;
    // An empty answer means that the text was accepted. "sb=banana" passes here too, because the
    // value is judged only when the devices are installed.
    EXPECT_EQ(emu::ApplyProfileText(profile, text), "");
    return profile;
  }
  bool blasterAnswersAt(uint16_t base) {
    // Writing 1 and then 0 to base + 6 resets the card's DSP, which then offers AAh at base + Ah
    // as its ready byte.
    machine.ports().out8(uint16_t(base + 6), 1);
    machine.ports().out8(uint16_t(base + 6), 0);
    return machine.ports().in8(uint16_t(base + 0xA)) == 0xAA;
  }
  bool dacAt(uint16_t port) { return machine.ports().in8(uint16_t(port + 1)) == 0xDF; }

  // The order matters: bind needs a finished machine, and members are destroyed in reverse, so the
  // devices go before the machine that the speaker was built with.
  emu::Machine machine;
  emu::BindScope bind;
  std::vector<std::unique_ptr<emu::SoundSource>> devices;
};

TEST(InstallKitDevices, DefaultMachineHasEveryDevice) {
  Installed installed("");
  EXPECT_EQ(installed.devices.size(), 4u) << "two DACs, the card, the speaker";
  EXPECT_TRUE(installed.dacAt(0x378));
  EXPECT_TRUE(installed.dacAt(0x278));
  // All six bases answer although the count above includes just one card.
  for (uint16_t base = 0x210; base <= 0x260; base += 0x10) EXPECT_TRUE(installed.blasterAnswersAt(base)) << base;
}

TEST(InstallKitDevices, NoneLeavesEachOut) {
  Installed installed("lpt=none,sb=none,speaker=none");
  EXPECT_TRUE(installed.devices.empty());
  EXPECT_FALSE(installed.dacAt(0x378));
  EXPECT_FALSE(installed.blasterAnswersAt(0x220));
}

TEST(InstallKitDevices, BlasterAtOnePort) {
  Installed installed("sb=240,speaker=none");
  EXPECT_EQ(installed.devices.size(), 3u);
  EXPECT_TRUE(installed.blasterAnswersAt(0x240));
  EXPECT_FALSE(installed.blasterAnswersAt(0x220));
}

TEST(InstallKitDevices, UnreadableOrCollidingSettingsAreReportedAndLeftOut) {
  struct Case {
    const char* text;
    const char* complaint;
    size_t devicesLeft;
  };
  // Out of the default four devices, a bad sb setting loses one and leaves three, while a bad lpt
  // setting loses both DACs and leaves two.
  for (Case c : {Case{"sb=banana", "sb=banana is not any, none or a base port", 3},
                 Case{"lpt=2", "lpt=2 is not any or none", 2},
                 Case{"sb=270", "Sound Blaster at 270h shares ports with the parallel port at 278h", 3}}) {
    ::testing::internal::CaptureStderr();
    // The constructor installs the devices and so writes the complaint, which is why the capture
    // has to begin before it.
    Installed installed(c.text);
    std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find(c.complaint), std::string::npos) << reported;
    EXPECT_EQ(installed.devices.size(), c.devicesLeft) << c.text;
  }
}

}  // namespace
