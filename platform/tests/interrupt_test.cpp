#include <gtest/gtest.h>

#include "emu/machine.h"
#include "pc/pc.h"

namespace {

// ICW1 11h, vector base, cascade on line 2, ICW4 with or without automatic EOI.
void InitialiseController(uint8_t icw4) {
  pc::Out8(0x20, 0x11);
  pc::Out8(0x21, 0x08);
  pc::Out8(0x21, 0x04);
  pc::Out8(0x21, icw4);
}

TEST(InterruptController, InitialisationClearsTheMaskAndSetsTheEndOfInterruptMode) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::Out8(0x21, 0xB8);
  EXPECT_EQ(pc::In8(0x21), 0xB8);
  InitialiseController(0x03);
  EXPECT_EQ(pc::In8(0x21), 0x00);
  EXPECT_TRUE(machine.pic().autoEndOfInterrupt());
  EXPECT_EQ(machine.pic().vectorBase(), 0x08);
  InitialiseController(0x01);
  EXPECT_FALSE(machine.pic().autoEndOfInterrupt());
}

TEST(InterruptController, AutomaticEndOfInterruptNeedsNoAcknowledge) {
  static uint32_t calls;
  calls = 0;
  emu::Machine machine;
  emu::BindScope bind(machine);
  InitialiseController(0x03);
  pc::SetVector(8, pc::MakeInterruptEntry([] { return ++calls, false; }, {}));
  machine.advanceBy(emu::PitClockHz);
  EXPECT_EQ(calls, 18u);
}

TEST(InterruptController, MaskedLineIsNotDelivered) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::Out8(0x21, 0x01);
  machine.advanceBy(emu::PitClockHz);
  EXPECT_EQ(machine.timeOfDayTicks(), 0u);
  pc::Out8(0x21, 0x00);
  EXPECT_EQ(machine.timeOfDayTicks(), 1u);  // the request waited
}

TEST(InterruptController, ChainingFollowsEachEntrysSavedVector) {
  static std::vector<int> order;
  order.clear();
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::FarPointer bios = pc::GetVector(8);
  pc::FarPointer first = pc::MakeInterruptEntry([] { return order.push_back(1), true; }, bios);
  pc::FarPointer second = pc::MakeInterruptEntry([] { return order.push_back(2), true; }, first);
  pc::SetVector(8, second);
  machine.advanceBy(emu::PitClockHz / 18);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  EXPECT_EQ(machine.timeOfDayTicks(), 1u);
  EXPECT_TRUE(machine.interruptFlag());
}

// A player started again on the same machine hooks its handler again: it
// takes the same entry, now chained to the new target, and runs once a tick.
TEST(InterruptController, HookingAHandlerAgainTakesItsEntryWithTheNewChain) {
  static uint32_t calls;
  calls = 0;
  emu::Machine machine;
  emu::BindScope bind(machine);
  InitialiseController(0x03);
  pc::InterruptHandler count = [] { return ++calls, true; };
  pc::FarPointer bios = pc::GetVector(8);
  pc::FarPointer first = pc::MakeInterruptEntry(count, bios);
  pc::FarPointer silent = pc::MakeInterruptEntry([] { return false; }, {});
  pc::FarPointer again = pc::MakeInterruptEntry(count, silent);
  EXPECT_EQ(again.segment, first.segment);
  EXPECT_EQ(again.offset, first.offset);
  pc::SetVector(8, again);
  machine.advanceBy(emu::PitClockHz);
  EXPECT_EQ(calls, 18u);
  EXPECT_EQ(machine.timeOfDayTicks(), 0u);  // the BIOS handler is no longer chained
}

}  // namespace
