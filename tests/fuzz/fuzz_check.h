// What every fuzz target checks besides the sanitizers: a failed condition
// stops the run, and libFuzzer keeps the input.
#pragma once

namespace fuzz {

inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace fuzz
