#include "tool_console.h"

#include "pc/pc.h"

namespace rletool {

uint8_t Report(const char* banner, const char* message, uint8_t status) {
  pc::dos::PrintString(banner);
  pc::dos::PrintString(message);
  return status;
}

// Room is kept for the line end and the '$', so a text that runs long is cut
// short, never written past its end.
void MessageText::put(char c) {
  if (length_ < Capacity - 3) text_[length_++] = c;
}

MessageText& MessageText::add(const char* text) {
  for (uint16_t i = 0; text[i] != 0; ++i) put(text[i]);
  return *this;
}

MessageText& MessageText::addNumber(uint16_t number) {
  char digits[5];
  uint8_t count = 0;
  do {
    digits[count++] = char('0' + number % 10);
    number = uint16_t(number / 10);
  } while (number != 0);
  while (count > 0) put(digits[--count]);
  return *this;
}

MessageText& MessageText::addHex(uint8_t value) {
  const char digits[] = "0123456789ABCDEF";
  put(digits[value >> 4]);
  put(digits[value & 0x0F]);
  put('h');
  return *this;
}

const char* MessageText::finish() {
  text_[length_] = '\n';
  text_[length_ + 1] = '\r';
  text_[length_ + 2] = '$';
  text_[length_ + 3] = 0;
  return text_;
}

}  // namespace rletool
