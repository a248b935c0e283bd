// TIMERCYC.EXE: the GUS player's timer handler on TOMBREL.MO5 for a minute,
// timed by the processor's time-stamp counter (DOSBox gives it with
// cputype=pentium_slow: the machine's cycles at its `cycles` setting; a 386
// has none). Prints, one a line: the timer calls seen; the longest call of
// the handler's own work, of each kind (row tick, effect tick, ramp-down pass,
// voice pass, a call with none of these); and the longest time the foreground
// lost to one interrupt: processor entry, entry stub, handler, IRET, and the
// BIOS on the calls passed on.
#include <cstdint>

#include "gus_player.h"
#include "pc/pc.h"
#include "print_number.h"

extern "C" uint8_t __stack_top[];

namespace {

constexpr uint32_t TicksToRun = 1092;  // BIOS ticks, 60 s
constexpr uint8_t TimerVector = 8;
constexpr uint16_t PicMaskPort = 0x21;
constexpr uint8_t OnlyTheTimer = 0xFE;
constexpr uint16_t RampDownCall = 4;
constexpr uint16_t VoicePassCall = 5;

enum Kind { RowTick, EffectTick, RampDown, VoicePass, Other, KindCount };

gus::GusPlayer thePlayer;
uint32_t calls = 0;
uint32_t longest[KindCount] = {};

// The low half is enough: no call comes near 2^32 cycles.
uint32_t TimeStamp() {
  uint32_t low;
  asm volatile("rdtsc" : "=a"(low) : : "edx");
  return low;
}

uint32_t BiosTicks() { return pc::ReadWord(0x40, 0x6C) | uint32_t(pc::ReadWord(0x40, 0x6E)) << 16; }

// The kind of work a call did, from the clock before and after it.
Kind KindOfCall(uint16_t callsBefore, uint16_t countdownBefore) {
  if (thePlayer.CallsSinceTick == 0) return countdownBefore == 1 ? RowTick : EffectTick;
  if (callsBefore + 1 == RampDownCall) return RampDown;
  if (callsBefore + 1 == VoicePassCall) return VoicePass;
  return Other;
}

bool TimedHandler() {
  uint16_t callsBefore = thePlayer.CallsSinceTick;
  uint16_t countdownBefore = thePlayer.TickCountdown;
  uint32_t start = TimeStamp();
  bool passOn = gus::TimerHandler(thePlayer);
  uint32_t spent = TimeStamp() - start;
  Kind kind = KindOfCall(callsBefore, countdownBefore);
  if (spent > longest[kind]) longest[kind] = spent;
  ++calls;
  return passOn;
}

// DOS gave the program all memory: it keeps its image and stack, so that the
// loader's blocks can be had.
void ShrinkToImage() {
  uint16_t dataSegment;
  asm("movw %%ds, %0" : "=r"(dataSegment));
  uint16_t psp = pc::dos::ProgramSegment();
  uint32_t end = uint32_t(dataSegment) * 16 + reinterpret_cast<uint32_t>(__stack_top);
  uint16_t largest = 0;
  pc::dos::Resize(psp, uint16_t((end - uint32_t(psp) * 16 + 15) / 16), largest);
}

}  // namespace

int main() {
  ShrinkToImage();
  thePlayer.card.BasePort = 0x220;
  gus::GusInit(thePlayer);
  gus::ResetSong(thePlayer);
  gus::LoadModule(thePlayer, "tombrel.mo5");
  if (thePlayer.module.LoadError != gus::LoadOk) return 1;

  // The keyboard and the rest stay out, so that no other interrupt lands
  // inside a timed call.
  uint8_t mask = pc::In8(PicMaskPort);
  pc::Out8(PicMaskPort, OnlyTheTimer);
  gus::StartPlayer(thePlayer);
  pc::DisableInterrupts();
  pc::SetVector(TimerVector, pc::MakeInterruptEntry(TimedHandler, thePlayer.SavedTimerVector));
  pc::EnableInterrupts();

  uint32_t start = BiosTicks();
  uint32_t lost = 0;
  uint32_t last = TimeStamp();
  while (BiosTicks() - start < TicksToRun) {
    uint32_t now = TimeStamp();
    if (now - last > lost) lost = now - last;
    last = now;
  }

  gus::StopPlayer(thePlayer);
  gus::ReleaseModule(thePlayer);
  pc::Out8(PicMaskPort, mask);
  dos_tools::PrintNumber(calls);
  for (uint32_t cycles : longest) dos_tools::PrintNumber(cycles);
  dos_tools::PrintNumber(lost);
  return 0;
}
