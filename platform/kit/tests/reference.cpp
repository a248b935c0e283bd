/*
 * Renders a module with libopenmpt into one interleaved stereo buffer for exact comparison, and
 * filters the accesses a PortLog has gathered down to one port's writes or reads.
 */
#include "reference.h"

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
  // The last piece is cut to what is left: 1000 frames in pieces of 300 are read as 300, 300, 300
  // and 100. pieceFrames must be above 0, or done never advances.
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

}  // namespace kit_test
