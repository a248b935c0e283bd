// The mixing build's module kit as the system's own code reaches it. On the
// emulated PC the kit is host code (platform/kit) that works the machine the
// way a DOS program does; a real-mode build links a kit of its own behind
// the same functions. Freestanding.
#pragma once

#include <cstdint>

namespace pc::kit {

void SetupDialog();
void InitDevice();
// 0, or the DOS error code.
uint16_t LoadModule(const char* fileName);
void Start();
void Stop();
void Release();

}  // namespace pc::kit
