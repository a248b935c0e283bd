#include "screen.h"

namespace host {

std::array<uint32_t, 256> paletteArgb(const emu::Vga& vga) {
  std::array<uint32_t, 256> colours{};
  const auto& dac = vga.palette();
  for (int i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | uint32_t(widenDacLevel(dac[i * 3])) << 16 |
                 uint32_t(widenDacLevel(dac[i * 3 + 1])) << 8 | widenDacLevel(dac[i * 3 + 2]);
  return colours;
}

void screenArgb(emu::Machine& machine, uint32_t* pixels) {
  auto colours = paletteArgb(machine.vga());
  const uint8_t* screen = machine.memory().view(emu::Machine::ScreenAddress, emu::Machine::ScreenBytes);
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) pixels[i] = colours[screen[i]];
}

}  // namespace host
