// Small modules built in the tests, and a player run over them on the
// emulated PC: load, start, then timer call by timer call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modsource.h"
#include "player_machine.h"

namespace gustest {

using modsource::Cell;
using modsource::Module;
using modsource::ModuleFormat;

struct SampleRecipe {
  int bytes = 1000;
  uint8_t volume = 64;
  uint8_t finetune = 0;
  uint16_t loopStartWords = 0;
  uint16_t loopLengthWords = 1;  // one word: no loop
};

// `patterns` empty patterns played in order, with the given samples (1, 2, ...).
Module MakeModule(ModuleFormat format, int patterns, const std::vector<SampleRecipe>& samples = {{}});
void SetCell(Module& module, int pattern, int row, int channel, const Cell& cell);

constexpr Cell Note(uint16_t period, uint8_t sample, uint8_t command = 0, uint8_t param = 0) {
  return Cell{period, sample, command, param};
}
constexpr Cell Command(uint8_t command, uint8_t param) { return Cell{0, 0, command, param}; }

// Writes the module to a file named after the running test; returns its path.
std::string WriteModuleFile(const Module& module, const std::string& suffix = "");

// A started player on a module, its port log recording from the first call.
class PlayerRun {
 public:
  explicit PlayerRun(const Module& module, uint16_t basePort = 0x240);
  explicit PlayerRun(const std::string& modulePath, uint16_t basePort = 0x240);

  gus::GusPlayer& player() { return machine_.player(); }
  gus::ChannelRecord& channel(int n) { return machine_.player().channels[n]; }
  gusplay::PlayerMachine& machine() { return machine_; }
  gusplay::PortLog& log() { return log_; }

  void runCalls(uint32_t count) { machine_.runCalls(count); }
  // Runs up to and through the next call that is a tick; returns its number.
  uint32_t runToNextTick();
  uint32_t calls() const { return machine_.calls(); }

 private:
  gusplay::PortLog log_;
  gusplay::PlayerMachine machine_;
};

}  // namespace gustest
