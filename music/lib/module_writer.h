// Module -> file bytes: big-endian words, the header of the module's form, packed
// pattern cells and the signed sample data.
#pragma once

#include <cstdint>
#include <vector>

#include "module.h"

namespace modsource {

std::vector<std::uint8_t> WriteModule(const Module& module);

// The four bytes of one pattern cell as the file stores them.
std::array<std::uint8_t, 4> PackCell(const Cell& cell);

}  // namespace modsource
