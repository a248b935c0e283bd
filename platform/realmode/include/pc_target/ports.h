// I/O ports on a real-mode PC: functions of the real-mode runtime.
#pragma once

#include <cstdint>

namespace pc {

uint8_t In8(uint16_t port);
uint16_t In16(uint16_t port);
void Out8(uint16_t port, uint8_t value);
void Out16(uint16_t port, uint16_t value);

}  // namespace pc
