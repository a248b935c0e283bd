/*
 * Animates a mode 13h pattern with a mouse pointer while a timer handler counts calls in the
 * background. DemoMain sets up video, palette, mouse and timer, alternates drawing with waiting
 * for retrace, then undoes the timer and video changes. The handler and the drawing share the
 * static state: the handler advances timerCalls, and DrawFrame shifts the colours by it.
 */
#include "pc_demo.h"

namespace demo {

namespace {

DemoState state;

constexpr uint16_t Screen = 0xA000;
constexpr uint16_t TimerDivisor = 1193;  // about 1000 calls a second
constexpr uint16_t ChainEvery = 55;      // keeps the BIOS clock at 18.2 Hz

// Returns true on every 55th call, the one passed on to the saved handler.
bool DemoTimer() {
  pc::Out8(0x20, 0x20);
  ++state.timerCalls;
  if (--state.chainCountdown == 0) {
    state.chainCountdown = ChainEvery;
    return true;
  }
  return false;
}

void SetTimerDivisor(uint16_t divisor) {
  pc::Out8(0x43, 0x36);
  pc::Out8(0x40, uint8_t(divisor));
  pc::Out8(0x40, uint8_t(divisor >> 8));
}

// The DAC moves to the next entry after three writes, so the index is set once. Entry 70 is band
// 1, phase 6: red 57, green 6, blue 3.
void LoadRainbowPalette() {
  pc::Out8(0x3C8, 0);
  for (uint16_t i = 0; i < 256; ++i) {
    uint8_t phase = uint8_t(i % 64);
    uint8_t band = uint8_t(i / 64);
    pc::Out8(0x3C9, band == 0 ? phase : band == 1 ? uint8_t(63 - phase) : 0);
    pc::Out8(0x3C9, band == 1 ? phase : band == 2 ? uint8_t(63 - phase) : 0);
    pc::Out8(0x3C9, band == 2 ? phase : band == 3 ? uint8_t(63 - phase) : uint8_t(phase / 2));
  }
}

// Returns as a retrace ends; the first loop falls through if one is already running.
void WaitRetrace() {
  while (!(pc::In8(0x3DA) & 0x08)) {
  }
  while (pc::In8(0x3DA) & 0x08) {
  }
}

void DrawFrame(uint16_t frame, pc::mouse::State mouse) {
  for (uint16_t y = 0; y < 200; ++y)
    for (uint16_t x = 0; x < 320; ++x)
      pc::WriteByte(Screen, uint16_t(y * 320 + x), uint8_t(x + y + frame + (state.timerCalls >> 4)));
  for (uint16_t dy = 0; dy < 8; ++dy)
    for (uint16_t dx = 0; dx < 8; ++dx)
      if (mouse.x + dx < 320 && mouse.y + dy < 200 && dx <= dy)
        pc::WriteByte(Screen, uint16_t((mouse.y + dy) * 320 + mouse.x + dx), 255);
}

}  // namespace

DemoState& Demo() { return state; }

uint8_t DemoMain() {
  pc::dos::PrintString("pcdemo: a click in the window ends it.\r\n$");
  if (pc::mouse::Reset() == 0) {
    pc::dos::PrintString("No mouse driver.\r\n$");
    return 1;
  }
  pc::bios::SetVideoMode(0x13);
  LoadRainbowPalette();
  pc::mouse::SetHorizontalRange(0, 319);
  pc::mouse::SetVerticalRange(0, 199);

  pc::DisableInterrupts();
  // Set before the handler can run: decrementing 0 would wrap to 65535 and starve the BIOS clock.
  state.chainCountdown = ChainEvery;
  state.savedTimer = pc::GetVector(8);
  pc::SetVector(8, pc::MakeInterruptEntry(DemoTimer, state.savedTimer));
  SetTimerDivisor(TimerDivisor);
  pc::EnableInterrupts();

  for (uint16_t frame = 0; !pc::QuitRequested(); ++frame) {
    pc::mouse::State mouse = pc::mouse::Read();
    DrawFrame(frame, mouse);
    WaitRetrace();
    if (mouse.buttons) break;
  }

  pc::DisableInterrupts();
  // The timer chip takes divisor 0 as 65536, the BIOS rate of 18.2 Hz.
  SetTimerDivisor(0);
  pc::SetVector(8, state.savedTimer);
  pc::EnableInterrupts();
  pc::bios::SetVideoMode(0x03);
  pc::dos::PrintString("pcdemo: done.\r\n$");
  return 0;
}

}  // namespace demo
