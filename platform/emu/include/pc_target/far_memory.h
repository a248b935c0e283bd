// Far memory on the emulated PC: the bound machine's first megabyte, reached
// inline because the reader's frame loop and the loaders live on it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace pc {

namespace detail {
// The bound machine's megabyte; addresses wrap at 1 MB as with A20 off.
extern uint8_t* memory;
constexpr uint32_t MemoryMask = 0xFFFFF;
inline uint32_t Linear(uint16_t segment, uint16_t offset) {
  return ((uint32_t(segment) << 4) + offset) & MemoryMask;
}
void CopyWrapped(uint32_t dest, uint32_t source, uint32_t count);
// An access that runs past the end of its 64 KB segment. A 386 in real mode
// stops with a general protection fault there, and DOSBox carries on with the
// offset wrapped, so the emulated PC ends the program with a message: a test
// fails at the access itself.
constexpr uint32_t SegmentBytes = 0x10000;
[[noreturn]] void OffsetPastSegment(uint16_t segment, uint16_t offset, uint32_t bytes);
void FillWrapped(uint32_t dest, uint8_t value, uint32_t count);
}  // namespace detail

inline uint8_t ReadByte(uint16_t segment, uint16_t offset) {
  return detail::memory[detail::Linear(segment, offset)];
}
// Words are little-endian in PC memory, as on the host.
static_assert(std::endian::native == std::endian::little);
inline uint16_t ReadWord(uint16_t segment, uint16_t offset) {
  if (offset == 0xFFFF) detail::OffsetPastSegment(segment, offset, 2);
  uint32_t at = detail::Linear(segment, offset);
  if (at == detail::MemoryMask) return uint16_t(detail::memory[at] | (detail::memory[0] << 8));
  uint16_t value;
  std::memcpy(&value, detail::memory + at, 2);
  return value;
}
inline void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  detail::memory[detail::Linear(segment, offset)] = value;
}
inline void WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  if (offset == 0xFFFF) detail::OffsetPastSegment(segment, offset, 2);
  uint32_t at = detail::Linear(segment, offset);
  if (at == detail::MemoryMask) {
    detail::memory[at] = uint8_t(value);
    detail::memory[0] = uint8_t(value >> 8);
    return;
  }
  std::memcpy(detail::memory + at, &value, 2);
}
inline void Fill(uint16_t segment, uint16_t offset, uint8_t value, uint32_t count) {
  if (offset + count > detail::SegmentBytes) detail::OffsetPastSegment(segment, offset, count);
  uint32_t at = detail::Linear(segment, offset);
  if (at + count <= detail::MemoryMask + 1) std::memset(detail::memory + at, value, count);
  else detail::FillWrapped(at, value, count);
}
inline void Copy32(uint16_t destSegment, uint16_t destOffset, uint16_t sourceSegment,
                   uint16_t sourceOffset, uint16_t dwordCount) {
  uint32_t dest = detail::Linear(destSegment, destOffset);
  uint32_t source = detail::Linear(sourceSegment, sourceOffset);
  uint32_t count = uint32_t(dwordCount) * 4;
  if (destOffset + count > detail::SegmentBytes) detail::OffsetPastSegment(destSegment, destOffset, count);
  if (sourceOffset + count > detail::SegmentBytes)
    detail::OffsetPastSegment(sourceSegment, sourceOffset, count);
  if (dest + count <= detail::MemoryMask + 1 && source + count <= detail::MemoryMask + 1)
    std::memmove(detail::memory + dest, detail::memory + source, count);
  else
    detail::CopyWrapped(dest, source, count);
}

}  // namespace pc
