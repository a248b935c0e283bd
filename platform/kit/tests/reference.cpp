#include "reference.h"

#include <cmath>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

namespace kit_test {

std::vector<int16_t> ReferenceRender(const std::vector<uint8_t>& moduleFile, uint32_t rateHz, size_t frames) {
  std::ostringstream log;
  openmpt::module module(moduleFile, log);
  module.set_repeat_count(-1);
  module.ctl_set_integer("dither", 0);
  std::vector<int16_t> out(frames * 2, 0);
  // Odd-sized pieces, so that the kit's blocks and these never line up.
  constexpr size_t Piece = 777;
  for (size_t done = 0; done < frames; done += Piece)
    module.read_interleaved_stereo(int32_t(rateHz), std::min(Piece, frames - done), out.data() + 2 * done);
  return out;
}

double ToneLevel(const std::vector<int16_t>& stereo, int channel, uint32_t rateHz, double frequencyHz) {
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

}  // namespace kit_test
