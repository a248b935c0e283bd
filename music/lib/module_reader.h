// File bytes -> Module, for inspecting and round-tripping. Every length is checked
// against the bytes that are really there.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "module.h"

namespace modsource {

class ModuleReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The form is taken from the signature at 1080 as the player does: any other bytes
// there make a 15-sample module.
Module ReadModule(const std::vector<std::uint8_t>& bytes);

}  // namespace modsource
