// TICKS: prints the BIOS time-of-day count at 0040:006Ch, which the BIOS
// timer handler adds one to 18.2 times a second; two prints around a program
// show how often that handler ran meanwhile.
#include <cstdint>

#include "pc/pc.h"
#include "print_number.h"

int main() {
  dos_tools::PrintNumber(pc::ReadWord(0x40, 0x6C) | uint32_t(pc::ReadWord(0x40, 0x6E)) << 16);
  return 0;
}
