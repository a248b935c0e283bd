// The window front end in a real window on a virtual X display: what the window
// shows is the screen memory through the DAC palette.
#include <gtest/gtest.h>

#include "common/console.h"
#include "common/screen.h"
#include "emu/machine.h"
#include "pc/pc.h"
#include "window/window_host.h"
#include "xwd_image.h"

namespace {

TEST(Window, ShowsTheScreenThroughThePalette) {
  host::Console console;
  host::Options options;
  options.scale = 2;
  options.squarePixels = true;
  emu::Machine machine;
  host::WindowHost sdl(machine, console, options);
  ASSERT_EQ(sdl.start(), "");
  emu::BindScope bind(machine);
  std::unique_lock lock(machine.lock());
  pc::bios::SetVideoMode(0x13);
  ASSERT_NE(sdl.window(), nullptr);
  // Bands of four colours, with 6-bit levels that widen to distinct bytes.
  const uint8_t levels[4][3] = {{63, 0, 0}, {0, 42, 0}, {0, 0, 21}, {33, 17, 60}};
  pc::Out8(0x3C8, 1);
  for (auto& level : levels)
    for (uint8_t component : level) pc::Out8(0x3C9, component);
  for (uint16_t y = 0; y < 200; ++y)
    for (uint16_t x = 0; x < 320; ++x) pc::WriteByte(0xA000, uint16_t(y * 320 + x), uint8_t(1 + (x / 80 + y / 50) % 4));
  for (int i = 0; i < 10; ++i) {
    pc::In8(0x3DA);  // waits for the retrace and presents
    pc::In8(0x3DA);
  }
  int left = 0, top = 0;
  SDL_GetWindowPosition(sdl.window(), &left, &top);
  host_test::Screenshot shot;
  ASSERT_EQ(host_test::TakeScreenshot(shot), "");
  auto colours = host::PaletteArgb(machine.vga());
  int wrong = 0;
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 320; x += 7) {
      uint32_t expected = colours[pc::ReadByte(0xA000, uint16_t(y * 320 + x))] & 0xFFFFFF;
      if (shot.at(left + 2 * x, top + 2 * y) != expected) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  lock.unlock();
  sdl.finish();
}

}  // namespace
