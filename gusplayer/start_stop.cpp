#include "effects.h"
#include "gus_player.h"

namespace gus {

namespace {

constexpr uint8_t TimerVector = 8;
constexpr uint16_t TimerControlPort = 0x43;
constexpr uint16_t TimerChannel0Port = 0x40;
// Channel 0, low byte then high byte, mode 3, binary.
constexpr uint8_t TimerChannel0Mode3 = 0x36;
// 1193182 Hz / 1193: about 1000 calls a second.
constexpr uint16_t PlayerDivisor = 0x04A9;
// 0 counts as 65536, the BIOS's 18.2 calls a second.
constexpr uint16_t StandardDivisor = 0;
constexpr uint16_t StartTicksPerSecond = 50;
// No voice pass before the first tick: the count is past 4 and 5 already.
constexpr uint16_t StartCallsSinceTick = 20;
constexpr uint8_t AllVoices = 20;

// The one player the timer interrupt reaches; set while it is installed.
GusPlayer* installed = nullptr;

bool TimerInterrupt() { return TimerHandler(*installed); }

void SetTimerDivisor(uint16_t divisor) {
  pc::Out8(TimerControlPort, TimerChannel0Mode3);
  pc::Out8(TimerChannel0Port, uint8_t(divisor & 0xFF));
  pc::Out8(TimerChannel0Port, uint8_t(divisor >> 8));
}

}  // namespace

// All of it with interrupts disabled, so that the handler cannot run before
// the vector, the timer and the clock are set.
void StartPlayer(GusPlayer& player) {
  pc::DisableInterrupts();
  player.ChainCountdown = CallsPerChain;
  for (uint16_t n = 0; n < player.module.ChannelCount; ++n) {
    player.channels[n].frequency = 0;
    player.channels[n].volume = 0;
  }
  player.SavedTimerVector = pc::GetVector(TimerVector);
  installed = &player;
  pc::SetVector(TimerVector, pc::MakeInterruptEntry(TimerInterrupt, player.SavedTimerVector));
  SetTimerDivisor(PlayerDivisor);
  player.TickStep = TickStepForRate(StartTicksPerSecond);
  player.TickAccumulator = 0;
  player.CallsSinceTick = StartCallsSinceTick;
  WriteMixControl(player.card, MixLineOutOn);
  pc::EnableInterrupts();
}

// The voices are stopped only once the handler is unhooked, so that the
// foreground's card accesses never meet the handler's.
void StopPlayer(GusPlayer& player) {
  pc::DisableInterrupts();
  WriteMixControl(player.card, MixAllOff);
  SetTimerDivisor(StandardDivisor);
  pc::SetVector(TimerVector, player.SavedTimerVector);
  installed = nullptr;
  pc::EnableInterrupts();
  for (uint8_t voice = AllVoices; voice-- > 0;) {
    SelectVoice(player.card, voice);
    WriteRegister8(player.card, RegVoiceControl, VoiceStop);
    WriteRegister8(player.card, RegRampControl, RampStop);
  }
}

// Without a loaded block there is nothing to give back.
void ReleaseModule(GusPlayer& player) {
  if (player.module.PatternBlock == 0) return;
  pc::dos::Free(player.module.PatternBlock);
  player.module.PatternBlock = 0;
}

}  // namespace gus
