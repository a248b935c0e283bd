// The small DOS tools' one output: a number in decimal on its own line.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace dos_tools {

inline void PrintNumber(uint32_t number) {
  char digits[10];
  char text[16];
  int count = 0;
  do {
    digits[count++] = char('0' + number % 10);
    number /= 10;
  } while (number != 0);
  int at = 0;
  while (count > 0) text[at++] = digits[--count];
  text[at++] = '\r';
  text[at++] = '\n';
  text[at] = '$';
  pc::dos::PrintString(text);
}

}  // namespace dos_tools
