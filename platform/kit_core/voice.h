// One channel's sound: where it is in its sample and how fast it moves.
#pragma once

#include <cstdint>

#include "stereo_sample.h"

namespace vmk {

struct Voice {
  uint16_t segment = 0;  // the sample's block; 0 while the voice is silent
  uint32_t position = 0;  // bytes into the sample
  uint16_t fraction = 0;
  uint32_t end = 0;  // the first byte that does not sound
  uint32_t loopLength = 0;  // bytes before `end` it goes back; 0 to stop there
  uint32_t step = 0;  // bytes per output frame, 16.16
  uint8_t gain = 0;  // what a sample byte is multiplied by: 2 x volume (0..64), in mono the volume
};

enum class Side : uint8_t { Left, Right };

// Both voices of a side: `frames` of that side of `out` become their sum
// (`put`), or get it added. A signed byte at volume 64 gives 2 x 128 x 64:
// two voices fill a side's 16 bits without clipping, and four at half that
// level. The samples are read a byte at a time from their blocks, so no
// offset passes 64 KB however long a sample is.
void MixSide(Voice& first, Voice& second, StereoSample* out, uint16_t frames, Side side, bool put);
// Makes one of the level tables that mixing `first` and `second` as a side
// needs and does not have (one for each voice that sounds, at its gain);
// false when it has them all. MixSide makes what is missing itself.
bool PrepareLevels(const Voice& first, const Voice& second);

}  // namespace vmk
