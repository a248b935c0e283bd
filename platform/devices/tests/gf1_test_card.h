// A GF1 alone on a port bus, programmed the way a driver does it.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/gf1.h"
#include "emu/clock.h"
#include "emu/port_bus.h"

namespace gf1test {

constexpr uint16_t Base = 0x240;
constexpr uint32_t FrameRate20 = 30870;  // 617400 / 20 active voices
// The output's filter delays the card by 16 card frames, and the resampler
// holds back 2 more: output frame k shows the card at card frame
// k x card rate / 48000 - 18. A change in the card's sound has passed
// the filter and settled this many output frames later (at 20 voices or fewer).
constexpr size_t SettleFrames = 60;

class TestCard {
 public:
  TestCard() { card.attach(bus, Base); }

  void selectVoice(uint8_t voice) { bus.out8(Base + 0x102, voice); }
  void write8(uint8_t reg, uint8_t value) {
    bus.out8(Base + 0x103, reg);
    bus.out8(Base + 0x105, value);
  }
  void write16(uint8_t reg, uint16_t value) {
    bus.out8(Base + 0x103, reg);
    bus.out16(Base + 0x104, value);
  }
  uint8_t read8(uint8_t reg) {
    bus.out8(Base + 0x103, reg);
    return bus.in8(Base + 0x105);
  }
  uint16_t read16(uint8_t reg) {
    bus.out8(Base + 0x103, reg);
    return bus.in16(Base + 0x104);
  }
  // A byte address into a high/low register pair.
  void writeAddress(uint8_t highReg, uint32_t address) {
    write16(highReg, uint16_t(address >> 7));
    write16(uint8_t(highReg + 1), uint16_t((address & 0x7F) << 9));
  }
  void poke(uint32_t address, int8_t value) {
    write16(0x43, uint16_t(address));
    write8(0x44, uint8_t(address >> 16));
    bus.out8(Base + 0x107, uint8_t(value));
  }
  void fill(uint32_t address, uint32_t count, int8_t value) {
    for (uint32_t i = 0; i < count; ++i) poke(address + i, value);
  }

  // Out of reset with the converter on, `voices` active, line output on.
  void powerUp(uint8_t activeVoicesRegister = 0xD3) {
    write8(0x4C, 0x07);
    write8(0x0E, activeVoicesRegister);
    bus.out8(Base, 0x01);
  }

  // Voice 0 playing [start, end) at `frequency`, volume and pan as given.
  void play(uint32_t start, uint32_t loopStart, uint32_t end, uint8_t control, uint16_t frequency,
            uint16_t volume = 0xF000, uint8_t pan = 7) {
    selectVoice(0);
    write8(0x00, 0x03);
    writeAddress(0x02, loopStart);
    writeAddress(0x04, end);
    writeAddress(0x0A, start);
    write16(0x01, frequency);
    write16(0x09, volume);
    write8(0x0C, pan);
    write8(0x0D, 0x03);
    write8(0x00, control);
  }

  // Output frames at the machine's rate, left and right interleaved.
  std::vector<int32_t> render(size_t frames) {
    std::vector<int32_t> mix(2 * frames, 0);
    card.render(mix.data(), frames);
    return mix;
  }

  emu::PortBus bus;
  emu::Gf1 card;
};

}  // namespace gf1test
