// The processor: the interrupt flag, FLAGS, the machine status word and the
// foreground's busy wait.
#include "pc/pc.h"

namespace pc {

void DisableInterrupts() { asm volatile("cli" : : : "memory"); }
void EnableInterrupts() { asm volatile("sti" : : : "memory"); }

uint16_t ReadFlags() {
  uint16_t flags;
  asm volatile("pushfw\n\tpopw %0" : "=r"(flags));
  return flags;
}

void WriteFlags(uint16_t flags) {
  asm volatile("pushw %0\n\tpopfw" : : "r"(flags) : "cc", "memory");
}

uint16_t StoreMachineStatusWord() {
  uint16_t word;
  asm volatile("smsw %0" : "=r"(word));
  return word;
}

namespace {

// One pass of the loop below is DEC ECX (2 cycles) and a taken JNZ (7 plus
// one for the next instruction) on a 386.
constexpr uint32_t CyclesPerPass = 10;

}  // namespace

void SpendProcessorCycles(uint32_t cycles) {
  uint32_t passes = cycles / CyclesPerPass;
  if (passes == 0) return;
  asm volatile("1:\n\tdecl %0\n\tjnz 1b" : "+c"(passes));
}

}  // namespace pc
