// The binding: the kit's operations under the names the reader calls.
#include "kit_binding.h"

#include "pc/kit.h"

void KitSetupDialog() { pc::kit::SetupDialog(); }
void KitInitDevice() { pc::kit::InitDevice(); }
uint16_t KitLoadModule(const char* fileName) { return pc::kit::LoadModule(fileName); }
void KitStart() { pc::kit::Start(); }
void KitStop() { pc::kit::Stop(); }
void KitRelease() { pc::kit::Release(); }
