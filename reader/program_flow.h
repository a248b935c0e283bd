// The steps both reader builds share; each build's entry puts its music calls
// between them.
#pragma once

#include "reader.h"

namespace reader {

constexpr uint8_t AllChecks = 0x1F;
constexpr uint16_t RequiredParagraphs = 0x8000;  // 512 KB for the whole program

// Check, shrink the program's block, take the two work buffers. False when the
// program must end now; the status to end with is left in `status`.
bool StartUp(Reader& reader, uint8_t& status);
// Frames and clicks until the back button on the main menu, or until the host
// asks the program to end.
void ViewingLoop(Reader& reader);
// Text mode, the work buffers back to DOS, the sign-off.
void ShutDown(Reader& reader);

}  // namespace reader
