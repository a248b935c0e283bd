/*
 * Builds small modules in memory, writes them out as .mod files and runs the player over them. A
 * test makes a module, sets its cells and only then constructs a PlayerRun, which loads the
 * written file; cells changed later do not reach the player. From there time moves only when the
 * test runs timer calls, by count or up to the next tick.
 */
#include "player_modules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace gustest {

// Recipes fill the sample slots from the first one on, and the rest stay empty. There must be no
// more recipes than the format has slots, as the slots are indexed without a check.
Module MakeModule(ModuleFormat format, int patterns, const std::vector<SampleRecipe>& samples) {
  Module module;
  module.format = format;
  const auto& info = modsource::InfoOf(format);
  module.samples.resize(size_t(info.sampleCount));
  // Unused slots need this too, because the length that means no loop depends on the format.
  for (auto& sample : module.samples) sample.loopLength = modsource::NoLoopLength(format);
  for (size_t i = 0; i < samples.size(); ++i) {
    modsource::Sample& sample = module.samples[i];
    const SampleRecipe& recipe = samples[i];
    sample.data.resize(size_t(recipe.bytes));
    // A loud square wave, so that a sounding voice is plain in the output.
    for (size_t k = 0; k < sample.data.size(); ++k) sample.data[k] = (k / 16) % 2 ? 100 : -100;
    sample.volume = recipe.volume;
    sample.finetune = recipe.finetune;
    sample.loopStart = recipe.loopStartWords;
    sample.loopLength = recipe.loopLengthWords;
  }
  module.songLength = uint8_t(patterns);
  for (int p = 0; p < patterns; ++p) module.order[size_t(p)] = uint8_t(p);
  module.patterns.resize(size_t(patterns));
  for (auto& pattern : module.patterns)
    pattern.cells.resize(size_t(modsource::kRowsPerPattern * info.channels));
  return module;
}

// Cells lie row by row: with 4 channels, row 2 channel 1 is cell 9. The channel must be below the
// module's width, or the index falls in a later row.
void SetCell(Module& module, int pattern, int row, int channel, const Cell& cell) {
  module.patterns.at(size_t(pattern)).cells.at(size_t(row * module.channels() + channel)) = cell;
}

// A test that writes two modules needs a different suffix for each, or the second file replaces
// the first.
std::string WriteModuleFile(const Module& module, const std::string& suffix) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name() + suffix + ".mod";
  for (char& c : name)
    if (c == '/') c = '_';
  std::string path = ::testing::TempDir() + name;
  std::vector<uint8_t> bytes = modsource::WriteModule(module);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Flushing here brings out a failed write before the player loads a file cut short.
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
  return path;
}

PlayerRun::PlayerRun(const Module& module, uint16_t basePort)
    : PlayerRun(WriteModuleFile(module), basePort) {}

// The log is attached before load and start, so it also catches their port accesses. It is
// declared before the machine and therefore outlives it.
PlayerRun::PlayerRun(const std::string& modulePath, uint16_t basePort) : machine_(basePort) {
  machine_.attachLog(log_);
  machine_.load(modulePath);
  machine_.start();
}

// At least one call is run, so starting on a tick moves on to the following one.
uint32_t PlayerRun::runToNextTick() {
  // A tick sets CallsSinceTick to 0; no other call leaves it there. Ticks
  // are at most 84 calls apart (12 a second).
  constexpr int LongestTickCalls = 84;
  for (int i = 0; i < LongestTickCalls; ++i) {
    machine_.runCalls(1);
    if (machine_.player().CallsSinceTick == 0) return machine_.calls();
  }
  // This failure does not stop the test, but the calls have still advanced, so a caller looping on
  // calls() comes to an end.
  ADD_FAILURE() << "no tick within " << LongestTickCalls << " calls";
  return machine_.calls();
}

}  // namespace gustest
