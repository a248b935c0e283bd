// The tools' console: every message comes after the tool's banner. Texts are
// DOS strings ending in '$'; lines end with a line feed and a carriage return.
#pragma once

#include <cstdint>

namespace rletool {

constexpr uint8_t ExitSuccess = 0;
constexpr uint8_t ExitFailure = 1;

// Prints `banner` and then `message`; returns `status`, so that a report
// can end the tool in one line.
uint8_t Report(const char* banner, const char* message, uint8_t status);

// A message with numbers in it, built in place.
class MessageText {
 public:
  MessageText& add(const char* text);
  MessageText& addNumber(uint16_t number);
  // Two hexadecimal digits and the suffix h, as in 0Ah.
  MessageText& addHex(uint8_t value);
  // The text with its line end and the '$'.
  const char* finish();

 private:
  static constexpr uint16_t Capacity = 120;
  void put(char c);

  char text_[Capacity + 1] = {};
  uint16_t length_ = 0;
};

}  // namespace rletool
