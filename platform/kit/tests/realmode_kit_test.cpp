// The real-mode build of the kit (KITCOST.EXE on an emulated processor, by
// bench/dos/kit-cost.py) sends every device the bytes that the kit sends on
// the emulated PC, call for call: the sample feed's stubs and the mixer's 386
// loop do what the code the emulated PC runs does.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kit_core/own_mixer.h"
#include "kit_session.h"
#include "reference.h"
#include "test_module.h"

namespace {

constexpr uint8_t TimerVector = 8;
constexpr uint16_t PicCommand = 0x20;
// Three seconds at 44191 Hz: notes that start, end and loop, and every half
// of the ring many times over.
constexpr int Calls = 3 * 44191;

struct Write {
  uint16_t port;
  uint8_t value;
  bool operator==(const Write&) const = default;
};

// The chained BIOS clock ends its interrupt at the controller on the emulated
// PC and not on the emulated processor; the device's writes are compared.
std::vector<Write> EmulatedKitWrites(const std::string& keys, const std::vector<uint8_t>& module) {
  kit_test::KitSession session(keys, module, "", vmk::OwnMixer);
  session.kit.start();
  pc::FarPointer entry = pc::GetVector(TimerVector);
  kit_test::PortLog log(session.machine.machine().ports());
  for (int call = 0; call < Calls; ++call) session.machine.machine().invoke(entry);
  std::vector<Write> writes;
  for (const auto& access : log.accesses)
    if (access.write && access.port != PicCommand) writes.push_back({access.port, access.value});
  return writes;
}

std::vector<Write> RealModeKitWrites(const std::string& keys, const std::string& modulePath) {
  std::string command = std::string("/usr/bin/python3 ") + MAG_KIT_COST_SCRIPT + " --writes " + MAG_KITCOST_EXE +
                        " " + modulePath + " " + keys + " " + std::to_string(Calls);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<Write> writes;
  unsigned port, value;
  while (pipe && std::fscanf(pipe.get(), "%x %x", &port, &value) == 2) writes.push_back({uint16_t(port), uint8_t(value)});
  return writes;
}

struct DeviceCase {
  const char* name;
  const char* keys;
};

class RealModeKit : public testing::TestWithParam<DeviceCase> {};

TEST_P(RealModeKit, SendsWhatTheEmulatedKitSends) {
  std::vector<uint8_t> module = kit_test::MagazineModule();
  // One file per case: ctest runs the cases side by side.
  std::string modulePath = testing::TempDir() + "realmode_kit_" + GetParam().name + ".MO5";
  std::ofstream(modulePath, std::ios::binary).write(reinterpret_cast<const char*>(module.data()), long(module.size()));
  std::vector<Write> expected = EmulatedKitWrites(GetParam().keys, module);
  std::vector<Write> got = RealModeKitWrites(GetParam().keys, modulePath);
  ASSERT_GE(expected.size(), size_t(Calls));
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(got[i], expected[i]) << "write " << i << ": port " << std::hex << got[i].port << " value "
                                   << int(got[i].value) << ", on the emulated PC port " << expected[i].port
                                   << " value " << int(expected[i].value);
}

INSTANTIATE_TEST_SUITE_P(Devices, RealModeKit,
                         testing::Values(DeviceCase{"DacLpt1", "1C"}, DeviceCase{"DacLpt2", "2C"},
                                         DeviceCase{"SoundBlaster", "322C"}, DeviceCase{"Speaker", "4C"},
                                         DeviceCase{"DacPair", "5C"}, DeviceCase{"SoundBlasterPro", "622C"},
                                         DeviceCase{"StereoDacLpt1", "7C"}, DeviceCase{"SlowRate", "11"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
