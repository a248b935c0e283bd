// The port calls reach the card's register select, DRAM address and memory
// ports through the bus's fast slot; the card ends in the same state as when
// every access goes through its handlers (a watched bus).
#include <gtest/gtest.h>

#include <functional>

#include "devices/gf1.h"
#include "emu/machine.h"
#include "pc/pc.h"

namespace {

constexpr uint16_t Base = 0x240;

struct Seen : emu::PortBus::Observer {
  size_t accesses = 0;
  void onAccess(bool, bool, uint16_t, uint16_t) override { ++accesses; }
};

using Writes = std::function<void(uint16_t base)>;

void Poke(uint16_t base, uint32_t address, uint8_t value) {
  pc::Out8(uint16_t(base + 0x103), 0x43);
  pc::Out16(uint16_t(base + 0x104), uint16_t(address));
  pc::Out8(uint16_t(base + 0x103), 0x44);
  pc::Out8(uint16_t(base + 0x105), uint8_t(address >> 16));
  pc::Out8(uint16_t(base + 0x107), value);
}

struct FastSlotCase {
  const char* name;
  Writes writes;
};

// What the card holds after the writes: memory, the address registers read
// back, and a voice register written between them.
struct CardState {
  std::vector<uint8_t> memory;
  uint16_t addressLow, volume;
  uint8_t addressHigh;
  bool operator==(const CardState&) const = default;
};

CardState CardAfter(const Writes& writes, bool watched, uint16_t base) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  emu::Gf1 card;
  card.attach(machine.ports(), Base);
  card.attach(machine.ports(), 0x260);
  Seen seen;
  if (watched) machine.ports().setObserver(&seen);
  writes(base);
  machine.ports().setObserver(nullptr);
  if (watched) EXPECT_GT(seen.accesses, 0u);
  CardState state;
  for (uint32_t address = 0; address < 0x100; ++address) state.memory.push_back(card.memory(address));
  for (uint32_t address = 0xFFF00; address < 0x100000; ++address) state.memory.push_back(card.memory(address));
  pc::Out8(uint16_t(Base + 0x103), 0x43);
  state.addressLow = pc::In16(uint16_t(Base + 0x104));
  pc::Out8(uint16_t(Base + 0x103), 0x44);
  state.addressHigh = pc::In8(uint16_t(Base + 0x105));
  pc::Out8(uint16_t(Base + 0x102), 3);
  pc::Out8(uint16_t(Base + 0x103), 0x89);
  state.volume = pc::In16(uint16_t(Base + 0x104));
  return state;
}

class Gf1FastSlot : public ::testing::TestWithParam<FastSlotCase> {};

TEST_P(Gf1FastSlot, SameCardAsThroughTheHandlers) {
  for (uint16_t base : {Base, uint16_t(0x260)}) {
    CardState fast = CardAfter(GetParam().writes, false, base);
    CardState handled = CardAfter(GetParam().writes, true, base);
    EXPECT_EQ(fast, handled) << "base " << std::hex << base;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Gf1FastSlot,
    ::testing::Values(
        FastSlotCase{"LoaderBytes",
                     [](uint16_t base) {
                       for (uint32_t address = 0; address < 0x100; ++address)
                         Poke(base, address, uint8_t(address * 7 + 1));
                       for (uint32_t address = 0xFFF00; address < 0x100000; ++address)
                         Poke(base, address, uint8_t(address * 3));
                     }},
        // 44h's bits above the 20-bit address wrap; 43h as two bytes; 44h as a word.
        FastSlotCase{"AddressByBytesAndWords",
                     [](uint16_t base) {
                       Poke(base, 0x1F0010, 0x55);
                       pc::Out8(uint16_t(base + 0x103), 0x43);
                       pc::Out8(uint16_t(base + 0x104), 0x20);
                       pc::Out8(uint16_t(base + 0x105), 0x00);
                       pc::Out8(uint16_t(base + 0x107), 0x66);
                       pc::Out8(uint16_t(base + 0x103), 0x44);
                       pc::Out16(uint16_t(base + 0x104), 0x0F00);
                       pc::Out8(uint16_t(base + 0x107), 0x77);
                     }},
        // A select leaves a half-written word behind; a voice register between
        // memory writes reaches the card.
        FastSlotCase{"OtherRegistersBetween",
                     [](uint16_t base) {
                       pc::Out8(uint16_t(base + 0x103), 0x09);
                       pc::Out8(uint16_t(base + 0x104), 0x12);
                       pc::Out8(uint16_t(base + 0x103), 0x09);
                       pc::Out8(uint16_t(base + 0x102), 3);
                       pc::Out8(uint16_t(base + 0x105), 0xD5);
                       Poke(base, 0, 0x80);
                       pc::Out8(uint16_t(base + 0x103), 0x09);
                       pc::Out16(uint16_t(base + 0x104), 0xC350);
                       pc::Out8(uint16_t(base + 0x107), 0x81);
                     }}),
    [](const ::testing::TestParamInfo<FastSlotCase>& info) { return std::string(info.param.name); });

// The fast slot leaves with its card.
TEST(Gf1FastSlotLife, DetachedCardNoLongerAnswers) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  {
    emu::Gf1 card;
    card.attach(machine.ports(), Base);
    card.detach(machine.ports());
  }
  EXPECT_EQ(machine.ports().fastCard(), nullptr);
  Poke(Base, 0, 1);
  EXPECT_EQ(pc::In8(uint16_t(Base + 0x107)), 0xFF);
}

}  // namespace
