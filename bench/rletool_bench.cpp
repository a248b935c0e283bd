// PACKRUN's speed goal: a 65 535-byte input in which every value but FFh
// occurs (the worst case for the marker search) packed in under 1 ms, both by
// the encoder alone and by the whole tool from its command tail to the
// written file, without the process start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "emu/machine.h"
#include "packrun.h"
#include "rle_encoder.h"
#include "rle_format.h"
#include "rle_marker.h"

namespace {

constexpr uint16_t InputSegment = 0x1000;
constexpr uint16_t OutputSegment = 0x2000;

// Every value from 00h to FEh, then runs of one to eight bytes of those
// values, so that the packed file still fits its 16-bit length.
std::vector<uint8_t> WorstCaseInput() {
  std::vector<uint8_t> input;
  for (int value = 0; value < 255; ++value) input.push_back(uint8_t(value));
  std::mt19937 random(42);
  while (input.size() < rletool::LargestFile) {
    uint8_t value = uint8_t(random() % 255);
    size_t run = std::min<size_t>(1 + random() % 8, rletool::LargestFile - input.size());
    input.insert(input.end(), run, value);
  }
  return input;
}

void BM_PackRunsAndMarker(benchmark::State& state) {
  std::vector<uint8_t> input = WorstCaseInput();
  emu::Machine machine;
  emu::BindScope bind(machine);
  machine.memory().store(emu::Memory::linear(InputSegment, 0), input.data(),
                         uint32_t(input.size()));
  uint16_t length = 0;
  for (auto _ : state) {
    uint16_t marker = rletool::FindMarker(InputSegment, uint16_t(input.size()));
    bool packed = rletool::PackRuns(InputSegment, uint16_t(input.size()), uint8_t(marker),
                                    OutputSegment, length);
    benchmark::DoNotOptimize(packed);
    if (marker != 0xFF || !packed) state.SkipWithError("not the intended worst case");
  }
  state.counters["packed_bytes"] = length;
}
BENCHMARK(BM_PackRunsAndMarker)->Unit(benchmark::kMicrosecond);

// Memory, command tail, reading, marker, encoding and writing the file, on a
// machine made fresh (outside the timing) for every run.
void BM_PackRunProgram(benchmark::State& state) {
  std::vector<uint8_t> input = WorstCaseInput();
  std::filesystem::path previous = std::filesystem::current_path();
  std::string directory =
      (std::filesystem::temp_directory_path() / "packrun-bench-XXXXXX").string();
  if (!mkdtemp(directory.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  std::filesystem::current_path(directory);
  std::ofstream("bench.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
  for (auto _ : state) {
    state.PauseTiming();
    auto machine = std::make_unique<emu::Machine>();
    emu::BindScope bind(*machine);
    machine->loadProgram({}, {}, " bench.bin");
    rletool::PackRun tool;
    state.ResumeTiming();
    uint8_t status = rletool::PackRunMain(tool);
    state.PauseTiming();
    if (status != 0) state.SkipWithError("PACKRUN failed");
    machine.reset();
    state.ResumeTiming();
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_PackRunProgram)->Unit(benchmark::kMicrosecond);

}  // namespace
