// The pc:: interface on the emulated machine bound by BindScope.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine.h"
#include "pc/pc.h"

namespace pc {

using emu::BoundMachine;
using emu::Memory;

namespace detail {

uint8_t* memory = nullptr;

void CopyWrapped(uint32_t dest, uint32_t source, uint32_t count) {
  BoundMachine().memory().copy(dest, source, count);
}
void FillWrapped(uint32_t dest, uint8_t value, uint32_t count) {
  BoundMachine().memory().fill(dest, value, count);
}

void OffsetPastSegment(uint16_t segment, uint16_t offset, uint32_t bytes) {
  std::fprintf(stderr, "far access of %u bytes at %04X:%04X runs past the end of its 64 KB segment\n",
               unsigned(bytes), unsigned(segment), unsigned(offset));
  std::abort();
}

PortTable* ports = nullptr;

uint8_t WatchedIn8(uint16_t port) { return BoundMachine().ports().in8(port); }
uint16_t WatchedIn16(uint16_t port) { return BoundMachine().ports().in16(port); }
void OutThroughBus8(uint16_t port, uint8_t value) {
  if (ports->watched) BoundMachine().ports().out8(port, value);
  else DispatchOut8(*ports, port, value);
}
void OutThroughBus16(uint16_t port, uint16_t value) {
  if (ports->watched) BoundMachine().ports().out16(port, value);
  else DispatchOut16(*ports, port, value);
}

}  // namespace detail


void DisableInterrupts() { BoundMachine().setInterruptFlag(false); }
void EnableInterrupts() { BoundMachine().setInterruptFlag(true); }

FarPointer MakeInterruptEntry(InterruptHandler handler, FarPointer chainTo) {
  return BoundMachine().makeInterruptEntry(handler, chainTo);
}

uint16_t ReadFlags() { return BoundMachine().readFlags(); }
void WriteFlags(uint16_t flags) { BoundMachine().writeFlags(flags); }
uint16_t StoreMachineStatusWord() { return BoundMachine().machineStatusWord(); }
void SpendProcessorCycles(uint32_t cycles) { BoundMachine().spendCycles(cycles); }

bool QuitRequested() {
  emu::Host* host = BoundMachine().host();
  return host && host->quitRequested();
}

namespace dos {

void PrintString(const char* text) {
  const char* end = std::strchr(text, '$');
  size_t length = end ? size_t(end - text) : std::strlen(text);
  if (emu::Host* host = BoundMachine().host()) host->consoleWrite(text, length);
}

// With input gone for good there is no key to wait for: the program is asked
// to end, and gets Ctrl-C, which every prompt either takes or ignores.
uint8_t ReadKey() {
  emu::Host* host = BoundMachine().host();
  if (!host) return 0x03;
  return host->readKey().value_or(0x03);
}

uint16_t Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
  return BoundMachine().dosMemory().resize(segment, paragraphs, largest);
}
uint16_t Allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
  return BoundMachine().dosMemory().allocate(paragraphs, segment, largest);
}
uint16_t Free(uint16_t segment) { return BoundMachine().dosMemory().free(segment); }

uint16_t Open(const char* name, Access access, uint16_t& handle) {
  return BoundMachine().files().open(name, uint8_t(access), handle);
}
uint16_t Create(const char* name, uint16_t, uint16_t& handle) {
  return BoundMachine().files().create(name, handle);
}
namespace {

// DOS moves the bytes through DS:DX, so a buffer that runs past the end of its
// segment is the same fault as any far access there (DOSBox would carry on
// into the next segment).
void CheckTransfer(uint16_t segment, uint16_t offset, uint16_t count) {
  if (uint32_t(offset) + count > detail::SegmentBytes) detail::OffsetPastSegment(segment, offset, count);
}

}  // namespace

uint16_t Read(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count,
              uint16_t& bytesRead) {
  CheckTransfer(segment, offset, count);
  return BoundMachine().files().read(handle, Memory::linear(segment, offset), count, bytesRead);
}
uint16_t Write(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count,
               uint16_t& bytesWritten) {
  CheckTransfer(segment, offset, count);
  return BoundMachine().files().write(handle, Memory::linear(segment, offset), count, bytesWritten);
}
uint16_t MoveFilePointer(uint16_t handle, Seek origin, uint32_t distance, uint32_t& position) {
  return BoundMachine().files().seek(handle, uint8_t(origin), distance, position);
}
uint16_t Close(uint16_t handle) { return BoundMachine().files().close(handle); }
uint16_t Delete(const char* name) { return BoundMachine().files().remove(name); }
bool SameFile(const char* first, const char* second) {
  return BoundMachine().files().sameFile(first, second);
}
uint16_t ProgramSegment() { return BoundMachine().programSegment(); }

}  // namespace dos

namespace bios {

void SetVideoMode(uint8_t mode) { BoundMachine().setVideoMode(mode); }

// Only a VGA-class BIOS knows function 1Ah; it reports a VGA with colour
// display (08h) as the active display.
uint16_t ReadDisplayCombination(uint16_t bx) {
  return BoundMachine().profile().vga ? uint16_t(0x0008) : bx;
}

}  // namespace bios

namespace mouse {

uint16_t Reset() { return BoundMachine().mouse().reset(); }
State Read() {
  State state{};
  BoundMachine().mouse().read(state.buttons, state.x, state.y);
  return state;
}
void SetPosition(uint16_t x, uint16_t y) { BoundMachine().mouse().setPosition(x, y); }
void SetHorizontalRange(uint16_t minimum, uint16_t maximum) {
  BoundMachine().mouse().setHorizontalRange(minimum, maximum);
}
void SetVerticalRange(uint16_t minimum, uint16_t maximum) {
  BoundMachine().mouse().setVerticalRange(minimum, maximum);
}

}  // namespace mouse

}  // namespace pc
