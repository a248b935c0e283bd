// A machine for the kit's tests: the kit's devices as the profile has them,
// keys from a script, the console into a string, files in a folder of the
// test's own.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "emu/machine.h"

namespace kit_test {

// Thrown when the program waits for a key the script does not have.
struct KeysRanOut : std::runtime_error {
  KeysRanOut() : std::runtime_error("the program waits for a key the script lacks") {}
};

class ScriptedConsole : public emu::Host {
 public:
  std::string output;
  std::deque<uint8_t> keys;

  void consoleWrite(const char* bytes, size_t count) override { output.append(bytes, count); }
  std::optional<uint8_t> readKey() override;
  void waitForRetrace(emu::Machine& machine) override { machine.advanceTo(machine.nextRetraceTime()); }
  void spend(emu::Machine& machine, uint64_t ticks) override { machine.advanceBy(ticks); }
  void videoModeChanged(uint8_t) override {}
  bool quitRequested() override { return false; }
};

class KitMachine {
 public:
  explicit KitMachine(const std::string& profileText = "");
  ~KitMachine();

  emu::Machine& machine() { return *machine_; }
  ScriptedConsole& console() { return console_; }
  void type(const std::string& keys) { console_.keys.insert(console_.keys.end(), keys.begin(), keys.end()); }

  // A file in the test's folder; returns its full path.
  std::string putFile(const std::string& name, const std::vector<uint8_t>& bytes);
  std::string pathOf(const std::string& name) const { return (folder_ / name).string(); }

  // Runs the machine for `ticks` and returns its sound output (left, right, ...).
  std::vector<int16_t> record(emu::Ticks ticks);

  // The first device of that type on the machine, or null.
  template <typename Device>
  Device* device() {
    for (auto& source : devices_)
      if (auto* found = dynamic_cast<Device*>(source.get())) return found;
    return nullptr;
  }

 private:
  std::unique_ptr<emu::Machine> machine_;
  std::unique_ptr<emu::BindScope> bind_;
  ScriptedConsole console_;
  std::vector<std::unique_ptr<emu::SoundSource>> devices_;
  std::filesystem::path folder_;
};

// One second of machine time.
constexpr emu::Ticks Second = emu::PitClockHz;

}  // namespace kit_test
