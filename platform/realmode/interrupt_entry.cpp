#include "interrupt_entry.h"

using pc::realmode::EntrySlot;
using pc::realmode::EntrySlotCount;
using pc::realmode::EntryStackBytes;

EntrySlot InterruptEntrySlots[EntrySlotCount];
uint8_t InterruptEntryStacks[EntrySlotCount][EntryStackBytes];

namespace pc {

namespace {

uint16_t CodeSegment() {
  uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

}  // namespace

// A handler that is hooked again (a player started a second time) takes its
// old slot back with the new chain target. With every slot taken the vector
// keeps its old entry, so the machine goes on as before.
FarPointer MakeInterruptEntry(InterruptHandler handler, FarPointer chainTo) {
  for (uint16_t n = 0; n < EntrySlotCount; ++n) {
    EntrySlot& slot = InterruptEntrySlots[n];
    if (slot.handler != nullptr && slot.handler != handler) continue;
    slot.chainTo = chainTo;
    slot.handler = handler;
    uint32_t stubs = reinterpret_cast<uint32_t>(&InterruptEntryStubs);
    return {uint16_t(stubs + n * InterruptEntryStubBytes), CodeSegment()};
  }
  return chainTo;
}

}  // namespace pc
