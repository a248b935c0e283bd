/*
 * Drives the emulated timer chip, interrupt controller and BIOS clock through their ports and
 * vector 8, then compares counts with the arithmetic of a 1193182 Hz clock. Time passes only when
 * a test advances its machine, so the results don't depend on the host's speed. Handlers are plain
 * functions and count in statics, which each test clears first.
 */
#include <gtest/gtest.h>

#include "emu/machine.h"
#include "pc/pc.h"

namespace {

struct Counter {
  static inline uint32_t calls = 0;
  static bool handler() {
    ++calls;
    // End of interrupt to the controller; without it no further timer interrupt is delivered.
    pc::Out8(0x20, 0x20);
    return false;
  }
};

void ProgramChannel0(uint16_t divisor) {
  // 36h selects channel 0 with the low byte of the divisor first and the high byte second.
  pc::Out8(0x43, 0x36);
  pc::Out8(0x40, uint8_t(divisor));
  pc::Out8(0x40, uint8_t(divisor >> 8));
}

TEST(Timer, DivisorSetsTheInterruptRate) {
  struct Case {
    uint16_t divisor;
    double perSecond;
  };
  // A divisor of 0 counts as 65536, the slowest rate, about 18.2 per second.
  for (Case c : {Case{1193, 1193182.0 / 1193}, Case{0, 1193182.0 / 65536}, Case{27, 1193182.0 / 27}}) {
    emu::Machine machine;
    emu::BindScope bind(machine);
    Counter::calls = 0;
    pc::SetVector(8, pc::MakeInterruptEntry(Counter::handler, pc::GetVector(8)));
    ProgramChannel0(c.divisor);
    machine.advanceBy(10 * emu::PitClockHz);
    EXPECT_NEAR(Counter::calls / 10.0, c.perSecond, c.perSecond * 0.001) << c.divisor;
  }
}

TEST(Timer, BiosHandlerCountsTimeOfDayTicks) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  machine.advanceBy(60 * emu::PitClockHz);
  EXPECT_NEAR(machine.timeOfDayTicks(), 60 * 18.2065, 1.0);
}

// A handler at 1000 Hz that passes every 55th call on keeps the BIOS clock at its pace.
TEST(Timer, ChainedHandlerKeepsTheBiosClockRunning) {
  static uint16_t countdown;
  static uint32_t calls;
  countdown = 55;
  calls = 0;
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::FarPointer saved = pc::GetVector(8);
  pc::SetVector(8, pc::MakeInterruptEntry(
                       [] {
                         pc::Out8(0x20, 0x20);
                         ++calls;
                         if (--countdown) return false;
                         // 55 * 1193 = 65615 ticks between chained calls, close to the 65536 of
                         // the BIOS rate.
                         countdown = 55;
                         return true;
                       },
                       saved));
  ProgramChannel0(1193);
  machine.advanceBy(10 * emu::PitClockHz);
  EXPECT_NEAR(calls, 10001.5, 10.0);
  EXPECT_EQ(machine.timeOfDayTicks(), calls / 55);
}

TEST(Timer, InterruptsWaitWhileDisabledOrWithoutEndOfInterrupt) {
  static uint32_t calls;
  calls = 0;
  emu::Machine machine;
  emu::BindScope bind(machine);
  pc::SetVector(8, pc::MakeInterruptEntry([] { return ++calls, false; }, {}));  // never sends EOI
  ProgramChannel0(1193);
  pc::DisableInterrupts();
  // About 100 periods pass here, but they leave a single pending request.
  machine.advanceBy(emu::PitClockHz / 10);
  EXPECT_EQ(calls, 0u);
  pc::EnableInterrupts();
  EXPECT_EQ(calls, 1u);  // the pending one, and none after: it is still in service
  machine.advanceBy(emu::PitClockHz / 10);
  EXPECT_EQ(calls, 1u);
}

TEST(Timer, LatchedCountReadsBack) {
  emu::Machine machine;
  emu::BindScope bind(machine);
  ProgramChannel0(1000);
  machine.advanceBy(300);
  // Latches channel 0, so both byte reads belong to one count: 1000 - 300 = 700.
  pc::Out8(0x43, 0x00);
  uint16_t count = pc::In8(0x40);
  count = uint16_t(count | (pc::In8(0x40) << 8));
  EXPECT_EQ(count, 700);
}

}  // namespace
