/*
 * Measures a tone by running a single-frequency transform at closely spaced frequencies around the
 * wanted one and keeping the strongest result.
 */
#include "tone_level.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace device_test {

namespace {

// Goertzel's single-frequency transform.
double LevelAt(const std::vector<int16_t>& stereo, int channel, uint32_t rateHz, double frequencyHz) {
  size_t count = stereo.size() / 2;
  double coefficient = 2 * std::cos(2 * M_PI * frequencyHz / rateHz);
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < count; ++i) {
    double s = stereo[2 * i + size_t(channel)] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  // A sine of amplitude A gives a magnitude of A * count / 2, which this scaling undoes. Rounding
  // can leave the power slightly below zero, hence the clamp before the root.
  return 2 * std::sqrt(std::max(power, 0.0)) / double(count);
}

}  // namespace

double ToneLevel(const std::vector<int16_t>& stereo, int channel, uint32_t rateHz, double frequencyHz) {
  // Half a bin of the transform apart, so that no peak falls between.
  double step = double(rateHz) / double(stereo.size() / 2) / 2;
  // Half a second at 48000 Hz is 24000 frames, a step of 1 Hz.
  double level = 0;
  for (double frequency = frequencyHz * 0.97; frequency <= frequencyHz * 1.03; frequency += step)
    level = std::max(level, LevelAt(stereo, channel, rateHz, frequency));
  return level;
}

}  // namespace device_test
