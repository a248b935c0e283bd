// The command tail at PSP:80h: a length byte, the text, a carriage return.
#pragma once

#include <cstdint>

namespace rletool {

// The characters the tail's 127 bytes after the length byte can hold.
constexpr uint16_t TailCapacity = 127;
using TailText = char[TailCapacity + 1];

// Copies the tail without its first character (the blank after the program's
// name) into `text`, zero-terminated. Returns the number of characters copied.
uint8_t ReadCommandTail(TailText& text);

// Cuts `text` at its blanks into words; true when there are exactly two.
bool SplitTwoWords(TailText& text, const char*& first, const char*& second);

}  // namespace rletool
