#pragma once

#include "reader.h"

namespace reader {

// The click handlers; each acts only inside its own hit region.
void OnNextPage(Reader& reader, uint16_t x, uint16_t y);
void OnPreviousPage(Reader& reader, uint16_t x, uint16_t y);
// Returns 1 when the back button was clicked on the main menu.
uint16_t OnBack(Reader& reader, uint16_t x, uint16_t y);
void OnOpen(Reader& reader, uint16_t x, uint16_t y);

}  // namespace reader
