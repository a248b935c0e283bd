// TICKS: prints the BIOS time-of-day count at 0040:006Ch, which the BIOS
// timer handler adds one to 18.2 times a second; two prints around a program
// show how often that handler ran meanwhile.
#include <cstdint>

#include "pc/pc.h"

int main() {
  uint32_t ticks = pc::ReadWord(0x40, 0x6C) | uint32_t(pc::ReadWord(0x40, 0x6E)) << 16;
  char text[16];
  char digits[10];
  int count = 0;
  do {
    digits[count++] = char('0' + ticks % 10);
    ticks /= 10;
  } while (ticks != 0);
  int at = 0;
  while (count > 0) text[at++] = digits[--count];
  text[at++] = '\r';
  text[at++] = '\n';
  text[at] = '$';
  pc::dos::PrintString(text);
  return 0;
}
