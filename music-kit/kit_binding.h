// The kit binding (system side, freestanding).
// The mixing build's music: the module kit's six operations, in the global
// namespace (the `Kit` prefix names them). The reader calls them in this order
// and looks at no result; the kit keeps its settings and the module itself.
#pragma once

#include <cstdint>

// Asks for the sound device, its port and IRQ, and the replay rate.
void KitSetupDialog();
// Prepares the output stage for the chosen device.
void KitInitDevice();
// Reads the module into the kit's own DOS blocks.
uint16_t KitLoadModule(const char* fileName);  // 0, or the DOS error code
// Installs the mixing handler: from here on the music plays from interrupts.
void KitStart();
// Gives the timer, the interrupt controller and the card back.
void KitStop();
// Gives the module's blocks back to DOS.
void KitRelease();
