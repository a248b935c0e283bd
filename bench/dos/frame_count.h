// What the DOS frame-rate programs share: the reader's frame loop on the main
// menu for 182 BIOS ticks (ten seconds), and the number of frames it made. At
// 700 the loop keeps up with the 70 Hz retrace; fewer, and the machine is too
// slow for it.
#pragma once

#include <cstdint>

#include "page_display.h"
#include "pc/pc.h"

namespace dos_bench {

inline uint32_t BiosTicks() { return pc::ReadWord(0x40, 0x6C) | uint32_t(pc::ReadWord(0x40, 0x6E)) << 16; }

// From the first tick on, so that the ten seconds are whole ticks.
inline uint32_t CountFramesOfTenSeconds(reader::Reader& reader) {
  constexpr uint32_t TicksToRun = 182;
  uint32_t first = BiosTicks();
  while (BiosTicks() == first) {
  }
  uint32_t start = BiosTicks();
  uint32_t frames = 0;
  while (BiosTicks() - start < TicksToRun) {
    reader::ComposeFrame(reader);
    ++frames;
  }
  return frames;
}

}  // namespace dos_bench
