/*
 * Moves blocks in and out of the emulated megabyte. A range that ends inside the array goes
 * through one library call; one that runs over the end goes byte by byte through read8 and write8,
 * which mask each address. The views return pointers into that same array.
 */
#include "memory.h"

#include <cassert>

namespace emu {

namespace {
// Ending exactly at Size still fits: from FFFF0h, 16 bytes do not wrap and 17 do.
bool Wraps(uint32_t address, uint32_t count) { return (address & (Memory::Size - 1)) + count > Memory::Size; }
}  // namespace

void Memory::fill(uint32_t address, uint8_t value, uint32_t count) {
  address &= Size - 1;
  if (!Wraps(address, count)) {
    std::memset(&bytes_[address], value, count);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) write8(address + i, value);
}

void Memory::copy(uint32_t dest, uint32_t source, uint32_t count) {
  dest &= Size - 1;
  source &= Size - 1;
  if (!Wraps(dest, count) && !Wraps(source, count)) {
    // The ranges may overlap, which memmove allows and memcpy does not.
    std::memmove(&bytes_[dest], &bytes_[source], count);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) write8(dest + i, read8(source + i));
}

// A host buffer of no bytes may have no address either.
void Memory::store(uint32_t address, const void* data, uint32_t count) {
  if (count == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  address &= Size - 1;
  if (!Wraps(address, count)) {
    std::memcpy(&bytes_[address], bytes, count);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) write8(address + i, bytes[i]);
}

void Memory::load(uint32_t address, void* data, uint32_t count) const {
  if (count == 0) return;
  auto* bytes = static_cast<uint8_t*>(data);
  address &= Size - 1;
  if (!Wraps(address, count)) {
    std::memcpy(bytes, &bytes_[address], count);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) bytes[i] = read8(address + i);
}

const uint8_t* Memory::view(uint32_t address, uint32_t count) const {
  // With NDEBUG this check is gone, and the caller alone keeps the range inside the array.
  assert(!Wraps(address, count));
  (void)count;
  return &bytes_[address & (Size - 1)];
}

uint8_t* Memory::view(uint32_t address, uint32_t count) {
  assert(!Wraps(address, count));
  (void)count;
  return &bytes_[address & (Size - 1)];
}

}  // namespace emu
