#pragma once

#include "reader.h"

namespace reader {

constexpr uint8_t CheckMouseDriver = 0x01;
constexpr uint8_t CheckVga = 0x02;
constexpr uint8_t Check386 = 0x04;
constexpr uint8_t CheckRealMode = 0x08;
constexpr uint8_t CheckMemory = 0x10;

// Runs the checks selected by CheckFlags and leaves the failures in CheckErrors.
void StartupCheck(Reader& reader);
void CheckDelay();

}  // namespace reader
