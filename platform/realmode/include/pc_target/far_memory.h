// Far memory on a real-mode PC: functions of the real-mode runtime.
#pragma once

#include <cstdint>

namespace pc {

uint8_t ReadByte(uint16_t segment, uint16_t offset);
uint16_t ReadWord(uint16_t segment, uint16_t offset);
void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);
void WriteWord(uint16_t segment, uint16_t offset, uint16_t value);
void Fill(uint16_t segment, uint16_t offset, uint8_t value, uint32_t count);
void Copy32(uint16_t destSegment, uint16_t destOffset, uint16_t sourceSegment,
            uint16_t sourceOffset, uint16_t dwordCount);

}  // namespace pc
