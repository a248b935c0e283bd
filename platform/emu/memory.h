#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace emu {

// The first megabyte of the PC, addressed as segment:offset. Addresses wrap at
// 1 MB as on a machine with the A20 line off.
class Memory {
 public:
  static constexpr uint32_t Size = 1u << 20;

  static uint32_t linear(uint16_t segment, uint16_t offset) {
    return ((uint32_t(segment) << 4) + offset) & (Size - 1);
  }

  uint8_t read8(uint32_t address) const { return bytes_[address & (Size - 1)]; }
  void write8(uint32_t address, uint8_t value) { bytes_[address & (Size - 1)] = value; }
  uint16_t read16(uint32_t address) const {
    return uint16_t(read8(address) | (read8(address + 1) << 8));
  }
  void write16(uint32_t address, uint16_t value) {
    write8(address, uint8_t(value));
    write8(address + 1, uint8_t(value >> 8));
  }
  uint32_t read32(uint32_t address) const {
    return read16(address) | (uint32_t(read16(address + 2)) << 16);
  }
  void write32(uint32_t address, uint32_t value) {
    write16(address, uint16_t(value));
    write16(address + 2, uint16_t(value >> 16));
  }

  // Bulk moves; a range that runs past 1 MB wraps like single accesses do.
  void fill(uint32_t address, uint8_t value, uint32_t count);
  void copy(uint32_t dest, uint32_t source, uint32_t count);
  void store(uint32_t address, const void* data, uint32_t count);
  void load(uint32_t address, void* data, uint32_t count) const;

  // Direct view for the display and tests; `count` bytes from `address` must not wrap.
  const uint8_t* view(uint32_t address, uint32_t count) const;
  uint8_t* view(uint32_t address, uint32_t count);

  void clear() { bytes_.fill(0); }
  uint8_t* data() { return bytes_.data(); }

 private:
  std::array<uint8_t, Size> bytes_{};
};

}  // namespace emu
