// Small builders for test inputs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace rletool_test {

inline std::vector<uint8_t> Repeat(uint8_t value, size_t count) {
  return std::vector<uint8_t>(count, value);
}

inline std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// `count` bytes without a run: 01h to FFh over and over, so 00h never occurs.
inline std::vector<uint8_t> Literals(size_t count) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(1 + i % 255);
  return bytes;
}

// Every byte value once, in order.
inline std::vector<uint8_t> AllValues() {
  std::vector<uint8_t> bytes(256);
  for (size_t i = 0; i < 256; ++i) bytes[i] = uint8_t(i);
  return bytes;
}

}  // namespace rletool_test
