// The emulated GF1's rendering, and loading a module into it through its ports.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/gf1.h"
#include "emu/machine.h"
#include "gus_card.h"
#include "loaded_module.h"
#include "pc/pc.h"

namespace {

constexpr uint16_t Base = 0x240;

// The card as the player leaves it: 20 active voices, the first `playing` of
// them looping over sample data at different pitches and pans.
struct PlayingCard {
  emu::Machine machine;
  emu::BindScope bind{machine};
  emu::Gf1 card;
  gus::GusCard layer;

  explicit PlayingCard(uint16_t playing) {
    layer.BasePort = Base;
    card.attach(machine.ports(), Base);
    gus::GusInit(layer);
    for (uint32_t address = 0; address < 8192; ++address)
      gus::WriteDram(layer, address, uint8_t(address * 37));
    gus::WriteMixControl(layer, gus::MixLineOutOn);
    for (uint16_t voice = 0; voice < playing; ++voice) {
      gus::SelectVoice(layer, uint8_t(voice));
      gus::WriteVoiceAddress(layer, gus::RegLoopStartHigh, 1000);
      gus::WriteVoiceAddress(layer, gus::RegEndHigh, 8000);
      gus::WriteVoiceAddress(layer, gus::RegCurrentHigh, 0);
      gus::WriteRegister16(layer, gus::RegFrequency, uint16_t(138 + 40 * voice));
      gus::WriteRegister16(layer, gus::RegCurrentVolume, gus::GusVolumeTable[40 + voice]);
      gus::WriteRegister8(layer, gus::RegPan, uint8_t(voice % 16));
      gus::WriteRegister8(layer, gus::RegVoiceControl, gus::VoiceLoop);
    }
  }
};

// One second of output, in the blocks of about a millisecond that the
// machine asks for between two timer calls.
void RenderOneSecond(benchmark::State& state, uint16_t playing) {
  PlayingCard run(playing);
  std::vector<int32_t> mix(2 * 48);
  for (auto _ : state) {
    for (int block = 0; block < 1000; ++block) {
      std::fill(mix.begin(), mix.end(), 0);
      run.card.render(mix.data(), 48);
    }
    benchmark::DoNotOptimize(mix.data());
  }
}

void BM_Gf1OneSecond4Of20Voices(benchmark::State& state) { RenderOneSecond(state, 4); }
BENCHMARK(BM_Gf1OneSecond4Of20Voices)->Unit(benchmark::kMillisecond);

void BM_Gf1OneSecond20Of20Voices(benchmark::State& state) { RenderOneSecond(state, 20); }
BENCHMARK(BM_Gf1OneSecond20Of20Voices)->Unit(benchmark::kMillisecond);

// The same second of the card's own frames (30870 at 20 voices), before the
// output resampler, in the blocks that fall due between two timer calls: 870
// of 31 frames and 130 of 30.
void CardFramesOneSecond(benchmark::State& state, uint16_t playing) {
  PlayingCard run(playing);
  std::vector<int32_t> frames(2 * 31);
  for (auto _ : state) {
    for (int block = 0; block < 1000; ++block)
      run.card.renderCardFrames(frames.data(), block < 870 ? 31 : 30);
    benchmark::DoNotOptimize(frames.data());
  }
}

void BM_Gf1CardFramesOneSecond4Of20Voices(benchmark::State& state) { CardFramesOneSecond(state, 4); }
BENCHMARK(BM_Gf1CardFramesOneSecond4Of20Voices)->Unit(benchmark::kMillisecond);

void BM_Gf1CardFramesOneSecond20Of20Voices(benchmark::State& state) { CardFramesOneSecond(state, 20); }
BENCHMARK(BM_Gf1CardFramesOneSecond20Of20Voices)->Unit(benchmark::kMillisecond);

// A 31-sample module of 1 MB: four patterns and sixteen samples of 64 KB.
std::string WriteMegabyteModule() {
  std::vector<uint8_t> file(20, 0);
  for (int n = 0; n < 31; ++n) {
    file.insert(file.end(), 22, 0);
    uint16_t words = n < 16 ? 32700 : 0;
    file.insert(file.end(), {uint8_t(words >> 8), uint8_t(words), 0, 64, 0, 0, 0, 1});
  }
  file.push_back(4);
  file.push_back(0);
  std::vector<uint8_t> orders(128, 0);
  orders[1] = 1, orders[2] = 2, orders[3] = 3;
  file.insert(file.end(), orders.begin(), orders.end());
  file.insert(file.end(), {'M', '.', 'K', '.'});
  size_t size = file.size() + 4 * 1024 + 16 * 65400;
  while (file.size() < size) file.push_back(uint8_t(file.size() * 13));
  std::string path = (std::filesystem::temp_directory_path() /
                      ("gus-bench-" + std::to_string(getpid()) + ".mod")).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  return path;
}

void BM_LoadMegabyteModule(benchmark::State& state) {
  std::string path = WriteMegabyteModule();
  emu::Machine machine;
  emu::BindScope bind(machine);
  emu::Gf1 card;
  card.attach(machine.ports(), Base);
  gus::GusCard layer;
  layer.BasePort = Base;
  gus::GusInit(layer);
  gus::Module module;
  for (auto _ : state) {
    gus::LoadModule(module, layer, path.c_str());
    pc::dos::Free(module.PatternBlock);
  }
  if (module.LoadError != gus::LoadOk || module.DramCursor != 16u * 65401)
    state.SkipWithError("the module did not load whole");
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadMegabyteModule)->Unit(benchmark::kMillisecond);

}  // namespace
