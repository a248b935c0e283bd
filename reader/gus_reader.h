#pragma once

#include "gus_player.h"
#include "reader.h"

namespace reader {

// The GUS build: music by the system's own player on a Gravis UltraSound.
uint8_t GusReaderMain(Reader& reader, gus::GusPlayer& player);

}  // namespace reader
