#include "reference.h"

#include <cmath>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

namespace kit_test {

std::vector<int16_t> ReferenceRender(const std::vector<uint8_t>& moduleFile, uint32_t rateHz, size_t frames,
                                     size_t pieceFrames) {
  std::ostringstream log;
  openmpt::module module(moduleFile, log);
  module.set_repeat_count(-1);
  module.ctl_set_integer("dither", 0);
  std::vector<int16_t> out(frames * 2, 0);
  for (size_t done = 0; done < frames; done += pieceFrames)
    module.read_interleaved_stereo(int32_t(rateHz), std::min(pieceFrames, frames - done), out.data() + 2 * done);
  return out;
}

std::vector<uint8_t> PortLog::writesTo(uint16_t port) const {
  std::vector<uint8_t> values;
  for (const Access& access : accesses)
    if (access.write && access.port == port) values.push_back(access.value);
  return values;
}

size_t PortLog::readsOf(uint16_t port) const {
  size_t count = 0;
  for (const Access& access : accesses) count += !access.write && access.port == port;
  return count;
}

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
  return 2 * std::sqrt(std::max(power, 0.0)) / double(count);
}

}  // namespace

double ToneLevel(const std::vector<int16_t>& stereo, int channel, uint32_t rateHz, double frequencyHz) {
  // Half a bin of the transform apart, so that no peak falls between.
  double step = double(rateHz) / double(stereo.size() / 2) / 2;
  double level = 0;
  for (double frequency = frequencyHz * 0.97; frequency <= frequencyHz * 1.03; frequency += step)
    level = std::max(level, LevelAt(stereo, channel, rateHz, frequency));
  return level;
}

}  // namespace kit_test
