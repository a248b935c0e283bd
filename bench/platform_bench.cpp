// The emulated PC's hot paths: the clock with only the timer running, and
// presenting a frame through the palette into the window.
#include <benchmark/benchmark.h>

#include <SDL.h>


#include "common/screen.h"
#include "emu/machine.h"
#include "pc/pc.h"

namespace {

bool CountCall() {
  pc::Out8(0x20, 0x20);
  return false;
}

void BM_OneSecondOfTimerAt1000Hz(benchmark::State& state) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::SetVector(8, pc::MakeInterruptEntry(CountCall, pc::GetVector(8)));
  pc::Out8(0x43, 0x36);
  pc::Out8(0x40, 0xA9);
  pc::Out8(0x40, 0x04);
  for (auto _ : state) machine.advanceBy(emu::PitClockHz);
}
BENCHMARK(BM_OneSecondOfTimerAt1000Hz)->Unit(benchmark::kMicrosecond);

// The front end's present: the palette, nearest-neighbour scaling into the
// window's own pixels, and the update. Needs a display (Xvfb in CI).
void BM_PresentFrameAt1280x960(benchmark::State& state) {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 960, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->format->BytesPerPixel != 4) {
    state.SkipWithError("no 32-bit window surface");
    SDL_Quit();
    return;
  }
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::bios::SetVideoMode(0x13);
  for (uint16_t i = 0; i < 64000; ++i) pc::WriteByte(0xA000, i, uint8_t(i * 7));
  const uint8_t* screen = machine.memory().view(emu::Machine::ScreenAddress, emu::Machine::ScreenBytes);
  host::Rect picture = host::PictureRect(surface->w, surface->h, false, 0);
  for (auto _ : state) {
    std::array<uint32_t, 256> colours;
    const auto& palette = machine.vga().palette();
    for (int i = 0; i < 256; ++i)
      colours[size_t(i)] = SDL_MapRGB(surface->format, host::WidenDacLevel(palette[size_t(i) * 3]),
                                      host::WidenDacLevel(palette[size_t(i) * 3 + 1]),
                                      host::WidenDacLevel(palette[size_t(i) * 3 + 2]));
    SDL_LockSurface(surface);
    host::DrawScaled(screen, colours, static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                     surface->h, picture);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(BM_PresentFrameAt1280x960)->Unit(benchmark::kMicrosecond);

}  // namespace
