/*
 * Builds an emulated machine from profile text, binds it and hooks a scripted console and the
 * devices to it, so that a test can type keys, place files and record sound. Profile text with a
 * problem in it ends construction with an exception. Files live in a folder named after the
 * process and the running test, which the destructor deletes.
 */
#include "kit_machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "devices/device_table.h"
#include "devices/profile_text.h"
#include "test_module.h"

namespace kit_test {

std::optional<uint8_t> ScriptedConsole::readKey() {
  if (keys.empty()) throw KeysRanOut();
  uint8_t key = keys.front();
  keys.pop_front();
  return key;
}

namespace {

emu::Profile ProfileOf(const std::string& text) {
  emu::Profile profile;
  std::string problem = emu::ApplyProfileText(profile, text);
  if (!problem.empty()) throw std::invalid_argument(problem);
  return profile;
}

std::filesystem::path TestFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test ? test->test_suite_name() : "kit") + "-" + (test ? test->name() : "run");
  // A parameterised test has slashes in its name, which would split the folder into nested ones.
  for (char& c : name)
    if (c == '/') c = '_';
  auto folder = std::filesystem::temp_directory_path() / ("kit-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

KitMachine::KitMachine(const std::string& profileText)
    : machine_(std::make_unique<emu::Machine>(ProfileOf(profileText))),
      bind_(std::make_unique<emu::BindScope>(*machine_)),
      folder_(TestFolder()) {
  machine_->setHost(&console_);
  emu::InstallDevices(*machine_, emu::DialogDeviceKeys(), devices_);
}

KitMachine::~KitMachine() {
  // The console is declared after the machine and so destroyed before it; the machine has to let
  // go of it first.
  machine_->setHost(nullptr);
  std::filesystem::remove_all(folder_);
}

std::string KitMachine::putFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  WriteFile(pathOf(name), bytes);
  return pathOf(name);
}

std::vector<int16_t> KitMachine::record(emu::Ticks ticks) {
  machine_->setSoundRecording(true);
  machine_->advanceBy(ticks);
  // A frame is two values, left and right: 100 frames need 200.
  std::vector<int16_t> sound(machine_->soundFramesAvailable() * 2);
  machine_->takeSound(sound.data(), sound.size() / 2);
  machine_->setSoundRecording(false);
  return sound;
}

}  // namespace kit_test
