#pragma once

#include <cstdint>

#include "settings.h"

namespace vmk {

// The replay rate's count for timer channel 0 for a key of the rate question;
// 0 for a key the question does not accept.
uint16_t TimerDivisorForKey(uint8_t key);

// Asks for the device, for the Sound Blasters their port and IRQ, and the
// replay rate on the DOS console of the bound machine. Returns when every
// question has an accepted answer, or with the defaults once the user asked
// the program to end (pc::QuitRequested); there is no other way out.
Settings RunSetupDialog();

}  // namespace vmk
