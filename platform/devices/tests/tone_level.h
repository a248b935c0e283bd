// How loud a tone is in recorded sound.
#pragma once

#include <cstdint>
#include <vector>

namespace device_test {

// The level of a tone near `frequencyHz` (within 3 %, as players tune notes
// their own ways) in a channel of interleaved stereo sound, as an amplitude in
// the samples' own units.
double ToneLevel(const std::vector<int16_t>& stereo, int channel, uint32_t rateHz, double frequencyHz);

}  // namespace device_test
