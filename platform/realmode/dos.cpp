// DOS services through INT 21h. A refused call sets the carry flag and leaves
// its error code in AX; the functions return that code, or 0.
#include "pc/pc.h"

namespace pc::dos {

namespace {

// Offsets of the data group, where every near pointer points.
uint16_t Near(const void* pointer) { return uint16_t(reinterpret_cast<uint32_t>(pointer)); }

constexpr int TrueNameBytes = 128;

// 60h: the fully qualified form of `name` (drive, folders, the name as DOS
// keeps it); false when DOS refuses the name.
bool TrueName(const char* name, char (&out)[TrueNameBytes]) {
  uint16_t ax = 0x6000;
  bool failed;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "S"(Near(name)), "D"(Near(out)) : "memory");
  return !failed;
}

}  // namespace

void PrintString(const char* text) {
  uint16_t ax = 0x0900;
  asm volatile("int $0x21" : "+a"(ax) : "d"(Near(text)) : "memory");
}

uint8_t ReadKey() {
  uint16_t ax = 0x0800;
  asm volatile("int $0x21" : "+a"(ax) : : "memory");
  return uint8_t(ax);
}

uint16_t Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
  uint16_t ax = 0x4A00;
  uint16_t bx = paragraphs;
  bool failed;
  asm volatile(
      "movw %%es, %%dx\n\t"
      "movw %w3, %%es\n\t"
      "int $0x21\n\t"
      "movw %%dx, %%es"
      : "+a"(ax), "+b"(bx), "=@ccc"(failed)
      : "r"(segment)
      : "edx", "memory");
  largest = bx;
  return failed ? ax : 0;
}

uint16_t Allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
  uint16_t ax = 0x4800;
  uint16_t bx = paragraphs;
  bool failed;
  asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "=@ccc"(failed) : : "memory");
  if (failed) {
    largest = bx;
    return ax;
  }
  segment = ax;
  return 0;
}

uint16_t Free(uint16_t segment) {
  uint16_t ax = 0x4900;
  bool failed;
  asm volatile(
      "movw %%es, %%dx\n\t"
      "movw %w2, %%es\n\t"
      "int $0x21\n\t"
      "movw %%dx, %%es"
      : "+a"(ax), "=@ccc"(failed)
      : "r"(segment)
      : "edx", "memory");
  return failed ? ax : 0;
}

uint16_t Open(const char* name, Access access, uint16_t& handle) {
  uint16_t ax = uint16_t(0x3D00 | uint8_t(access));
  bool failed;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "d"(Near(name)) : "memory");
  if (failed) return ax;
  handle = ax;
  return 0;
}

uint16_t Create(const char* name, uint16_t attributes, uint16_t& handle) {
  uint16_t ax = 0x3C00;
  bool failed;
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(failed)
               : "c"(attributes), "d"(Near(name))
               : "memory");
  if (failed) return ax;
  handle = ax;
  return 0;
}

namespace {

// 3Fh and 40h take their buffer at DS:DX, so DS holds the far segment for the
// call alone; nothing in between goes through DS.
uint16_t Transfer(uint8_t function, uint16_t handle, uint16_t segment, uint16_t offset,
                  uint16_t count, uint16_t& done) {
  uint16_t ax = uint16_t(function << 8);
  bool failed;
  asm volatile(
      "movw %%ds, %%si\n\t"
      "movw %w3, %%ds\n\t"
      "int $0x21\n\t"
      "movw %%si, %%ds"
      : "+a"(ax), "=@ccc"(failed)
      : "b"(handle), "D"(segment), "c"(count), "d"(offset)
      : "esi", "memory");
  if (failed) return ax;
  done = ax;
  return 0;
}

}  // namespace

uint16_t Read(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count,
              uint16_t& bytesRead) {
  return Transfer(0x3F, handle, segment, offset, count, bytesRead);
}

uint16_t Write(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count,
               uint16_t& bytesWritten) {
  return Transfer(0x40, handle, segment, offset, count, bytesWritten);
}

uint16_t MoveFilePointer(uint16_t handle, Seek origin, uint32_t distance, uint32_t& position) {
  uint16_t ax = uint16_t(0x4200 | uint8_t(origin));
  uint16_t dx = uint16_t(distance);
  bool failed;
  asm volatile("int $0x21"
               : "+a"(ax), "+d"(dx), "=@ccc"(failed)
               : "b"(handle), "c"(uint16_t(distance >> 16))
               : "memory");
  if (failed) return ax;
  position = uint32_t(dx) << 16 | ax;
  return 0;
}

uint16_t Close(uint16_t handle) {
  uint16_t ax = 0x3E00;
  bool failed;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "b"(handle) : "memory");
  return failed ? ax : 0;
}

uint16_t Delete(const char* name) {
  uint16_t ax = 0x4100;
  bool failed;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "d"(Near(name)) : "memory");
  return failed ? ax : 0;
}

// A DOS file has one name: two names are one file's when their fully
// qualified forms are equal.
bool SameFile(const char* first, const char* second) {
  char a[TrueNameBytes], b[TrueNameBytes];
  if (!TrueName(first, a) || !TrueName(second, b)) return false;
  for (int i = 0; i < TrueNameBytes; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

uint16_t ProgramSegment() {
  uint16_t ax = 0x6200;
  uint16_t bx;
  asm volatile("int $0x21" : "+a"(ax), "=b"(bx));
  return bx;
}

}  // namespace pc::dos
