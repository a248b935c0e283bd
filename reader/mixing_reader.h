#pragma once

#include "reader.h"

namespace reader {

// The mixing build: music through the module kit.
uint8_t MixingReaderMain(Reader& reader);

}  // namespace reader
