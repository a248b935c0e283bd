#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "stereo_sample.h"

namespace openmpt {
class module;
}

namespace vmk {

// The kit's mixer: libopenmpt renders the module in blocks at the replay
// rate, and the mixing handler takes one sample per timer interrupt. The song
// repeats for ever. libopenmpt is left at its own defaults except for
// dithering, which is off so that the same run gives the same sound.
class Mixer {
 public:
  static constexpr size_t BlockFrames = 1024;

  // Null when libopenmpt does not take the module.
  static std::unique_ptr<Mixer> Create(const std::vector<uint8_t>& moduleFile, uint32_t rateHz);
  ~Mixer();

  StereoSample next() {
    if (position_ == BlockFrames) refill();
    StereoSample sample{block_[2 * position_], block_[2 * position_ + 1]};
    ++position_;
    return sample;
  }

 private:
  Mixer(std::unique_ptr<openmpt::module> module, uint32_t rateHz);
  void refill();

  std::unique_ptr<openmpt::module> module_;
  uint32_t rateHz_;
  std::vector<int16_t> block_;  // interleaved left, right
  size_t position_ = BlockFrames;
};

}  // namespace vmk
