// The emulated PC's hot paths: the clock with only the timer running, and
// presenting a frame through the palette into the window.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <vector>

#include "common/screen.h"
#include "emu/machine.h"
#include "pc/pc.h"

namespace {

bool countCall() {
  pc::Out8(0x20, 0x20);
  return false;
}

void BM_OneSecondOfTimerAt1000Hz(benchmark::State& state) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::SetVector(8, pc::MakeInterruptEntry(countCall, pc::GetVector(8)));
  pc::Out8(0x43, 0x36);
  pc::Out8(0x40, 0xA9);
  pc::Out8(0x40, 0x04);
  for (auto _ : state) machine.advanceBy(emu::PitClockHz);
}
BENCHMARK(BM_OneSecondOfTimerAt1000Hz)->Unit(benchmark::kMicrosecond);

// Needs a display (run under Xvfb in CI).
void BM_PresentFrameAt1280x960(benchmark::State& state) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 960, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    state.SkipWithError("no renderer");
    SDL_Quit();
    return;
  }
  SDL_RenderSetLogicalSize(renderer, 320, 240);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::bios::SetVideoMode(0x13);
  for (uint16_t i = 0; i < 64000; ++i) pc::WriteByte(0xA000, i, uint8_t(i * 7));
  std::vector<uint32_t> pixels(320 * 200);
  for (auto _ : state) {
    host::screenArgb(machine, pixels.data());
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 320 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(BM_PresentFrameAt1280x960)->Unit(benchmark::kMicrosecond);

}  // namespace
