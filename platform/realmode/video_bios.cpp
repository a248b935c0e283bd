// The video BIOS through INT 10h. Both calls hand a value back in AL.
#include "pc/pc.h"

namespace pc::bios {

void SetVideoMode(uint8_t mode) {
  uint16_t ax = mode;
  asm volatile("int $0x10" : "+a"(ax) : : "memory");
}

uint16_t ReadDisplayCombination(uint16_t bx) {
  uint16_t ax = 0x1A00;
  asm volatile("int $0x10" : "+a"(ax), "+b"(bx) : : "memory");
  return bx;
}

}  // namespace pc::bios
