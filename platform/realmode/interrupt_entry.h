// What the interrupt entry stubs (interrupt_stubs.S) and MakeInterruptEntry
// share: one slot per stub, laid out as the stubs address it.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace pc::realmode {

constexpr uint16_t EntrySlotCount = 2;
constexpr uint16_t EntryStackBytes = 2048;

struct EntrySlot {
  InterruptHandler handler;  // +0, a near pointer
  FarPointer chainTo;        // +4, the target of the far jump
  uint32_t savedStackPointer;  // +8, the interrupted ESP
  uint16_t savedStackSegment;  // +12, the interrupted SS
  uint16_t depth;  // +14, the calls of this entry under way
};
static_assert(sizeof(EntrySlot) == 16, "interrupt_stubs.S addresses slots in 16-byte steps");

}  // namespace pc::realmode

extern "C" {
extern pc::realmode::EntrySlot InterruptEntrySlots[pc::realmode::EntrySlotCount];
// Each slot's stack; the stub of slot n runs its handler below the end of row n.
extern uint8_t InterruptEntryStacks[pc::realmode::EntrySlotCount][pc::realmode::EntryStackBytes];
// The stubs themselves, EntryStubBytes apart.
void InterruptEntryStubs();
extern const uint16_t InterruptEntryStubBytes;
}
