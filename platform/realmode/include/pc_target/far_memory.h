// Far memory in real mode. FS carries the segment of a single access; a block
// move loads DS and ES for the string instruction and puts both back on the
// data group, which the compiled code assumes they hold. Offsets go in as
// 32-bit registers with the high half clear, so an access never leaves its
// 64 KB segment on a 386.
#pragma once

#include <cstdint>

namespace pc {

inline uint8_t ReadByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
               : "=q"(value)
               : "r"(segment), "r"(uint32_t(offset)));
  return value;
}

inline uint16_t ReadWord(uint16_t segment, uint16_t offset) {
  uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0"
               : "=r"(value)
               : "r"(segment), "r"(uint32_t(offset)));
  return value;
}

inline void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %b2, %%fs:(%k1)"
               :
               : "r"(segment), "r"(uint32_t(offset)), "q"(value)
               : "memory");
}

inline void WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%k1)"
               :
               : "r"(segment), "r"(uint32_t(offset)), "r"(value)
               : "memory");
}

// Sets `count` bytes (up to 65536) to `value`.
inline void Fill(uint16_t segment, uint16_t offset, uint8_t value, uint32_t count) {
  uint32_t dest = offset;
  asm volatile(
      "movw %%es, %%dx\n\t"
      "movw %w3, %%es\n\t"
      "rep stosb\n\t"
      "movw %%dx, %%es"
      : "+D"(dest), "+c"(count)
      : "a"(value), "r"(segment)
      : "edx", "memory");
}

// Copies `dwordCount` 32-bit units (up to 16384) between far addresses.
inline void Copy32(uint16_t destSegment, uint16_t destOffset, uint16_t sourceSegment,
                   uint16_t sourceOffset, uint16_t dwordCount) {
  uint32_t dest = destOffset;
  uint32_t source = sourceOffset;
  uint32_t count = dwordCount;
  asm volatile(
      "movw %%ds, %%dx\n\t"
      "movw %w3, %%es\n\t"
      "movw %w4, %%ds\n\t"
      "rep movsl\n\t"
      "movw %%dx, %%ds\n\t"
      "movw %%dx, %%es"
      : "+D"(dest), "+S"(source), "+c"(count)
      : "a"(destSegment), "b"(sourceSegment)
      : "edx", "memory");
}

}  // namespace pc
