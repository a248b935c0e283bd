// The reader's per-frame and per-page work on the emulated PC.
#include <benchmark/benchmark.h>

#include "content_image.h"
#include "emu/machine.h"
#include "page_display.h"
#include "pc/pc.h"
#include "program_flow.h"

namespace {

// A reader set up as the program leaves it before its first frame; with no
// host the retrace wait returns at once.
struct ReaderOnMachine {
  emu::Machine machine;
  emu::BindScope bind{machine};
  reader::Reader reader{};

  ReaderOnMachine() {
    machine.loadProgram({content::ContentImage, content::ContentImageSize},
                        {content::ContentRelocations, content::ContentRelocationCount}, "");
    reader.CheckFlags = 0;
    uint8_t status = 0;
    reader::StartUp(reader, status);
    pc::bios::SetVideoMode(0x13);
  }
};

void BM_ComposeFrame(benchmark::State& state) {
  ReaderOnMachine run;
  run.reader.state.RevealCounter = 8;
  reader::RenderPage(run.reader);
  for (auto _ : state) benchmark::DoNotOptimize(reader::ComposeFrame(run.reader));
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

// The fullest page of the issue: the one with the most bytes before its end.
void BM_RenderFullestPage(benchmark::State& state) {
  ReaderOnMachine run;
  reader::ReaderState& view = run.reader.state;
  uint16_t bestZone = 0, bestPage = 0, bestLength = 0;
  for (uint16_t zone = 1; zone < 6; ++zone) {
    uint16_t block = pc::ReadWord(run.reader.content.zoneTable, uint16_t(zone * 2));
    uint16_t table = pc::ReadWord(run.reader.content.zoneTable, uint16_t(12 + zone * 2));
    for (uint16_t page = 1; uint16_t(table + page * 2) < pc::ReadWord(run.reader.content.zoneTable, uint16_t(24 + zone * 2)); ++page) {
      uint16_t start = pc::ReadWord(block, uint16_t(table + (page - 1) * 2));
      uint16_t end = pc::ReadWord(block, uint16_t(table + page * 2));
      if (uint16_t(end - start) > bestLength) {
        bestLength = uint16_t(end - start);
        bestZone = zone;
        bestPage = uint16_t(page - 1);
      }
    }
  }
  view.Zone = bestZone;
  view.Page = bestPage;
  state.SetLabel("zone " + std::to_string(bestZone) + " page " + std::to_string(bestPage) + ", " +
                 std::to_string(bestLength) + " bytes");
  for (auto _ : state) reader::RenderPage(run.reader);
}
BENCHMARK(BM_RenderFullestPage)->Unit(benchmark::kMicrosecond);

}  // namespace
