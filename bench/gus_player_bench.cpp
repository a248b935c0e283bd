// The GUS player with the emulated card: 60 seconds of the magazine's module
// rendered headless (module_renderers_bench puts it beside other players), and
// the timer calls alone for counting instructions per call under callgrind:
//
//   valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='gus::TimerHandler(gus::GusPlayer&)' --toggle-collect='pc::*'
//     --dump-after='gus::TimerHandler(gus::GusPlayer&)'
//     build/bench/gus_player_bench --benchmark_filter=TimerCalls/EightChannel
//
// Each dump is then one call's own instructions: the player's code, without
// the emulated PC behind pc:: (a port access there is one IN or OUT).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modsource.h"
#include "player_machine.h"

namespace {

constexpr uint32_t SongSeconds = 60;

void RenderHeadless(const std::string& path, uint32_t seconds) {
  gusplay::PlayerMachine machine;
  machine.load(path);
  machine.start();
  machine.runFor(emu::Ticks(seconds) * emu::PitClockHz);
  machine.stop();
}

void MagazineModule60Seconds(benchmark::State& state) {
  for (auto _ : state) RenderHeadless(MAG_MODULE_PATH, SongSeconds);
}
BENCHMARK(MagazineModule60Seconds)->Unit(benchmark::kMillisecond);

// Eight channels that all start a note with a new sample, an offset and an
// effect on every row, at speed 1: the most work a row tick and a voice pass
// can be given.
std::string WorstCaseModule() {
  modsource::Module module;
  module.format = modsource::ModuleFormat::EightChn;
  module.samples.resize(31);
  for (size_t n = 0; n < module.samples.size(); ++n) {
    auto& sample = module.samples[n];
    sample.data.assign(4096, int8_t(n * 3 + 1));
    sample.volume = 64;
    sample.loopStart = 512;
    sample.loopLength = 1024;
  }
  module.songLength = 1;
  module.patterns.resize(1);
  auto& cells = module.patterns[0].cells;
  cells.resize(64 * 8);
  const uint8_t effects[][2] = {{0x0, 0x47}, {0x4, 0xA8}, {0x9, 0x04}, {0x6, 0x12},
                                {0x5, 0x21}, {0xA, 0x10}, {0xE, 0x93}, {0x1, 0x02}};
  for (int row = 0; row < 64; ++row) {
    for (int channel = 0; channel < 8; ++channel) {
      auto& cell = cells[size_t(row * 8 + channel)];
      cell.period = modsource::kPeriods[size_t((row + channel * 5) % 36)];
      cell.sample = uint8_t(1 + (row + channel) % 31);
      cell.command = effects[channel][0];
      cell.param = effects[channel][1];
    }
  }
  cells[7].command = 0xF;
  cells[7].param = 0x02;
  std::filesystem::path path = std::filesystem::temp_directory_path() / "gus_player_bench_worst.mod";
  std::vector<uint8_t> bytes = modsource::WriteModule(module);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path.string();
}

void TimerCalls(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    gusplay::PlayerMachine machine;
    machine.load(path);
    machine.start();
    machine.runCalls(uint32_t(state.range(0)));
    machine.stop();
  }
}
BENCHMARK_CAPTURE(TimerCalls, Magazine, std::string(MAG_MODULE_PATH))->Arg(3000)->Iterations(1);
BENCHMARK_CAPTURE(TimerCalls, EightChannelWorstCase, WorstCaseModule())->Arg(600)->Iterations(1);

}  // namespace
