/*
 * Renders a module through libopenmpt into a block of interleaved stereo samples, which next()
 * hands out one frame at a time, calling refill() whenever the block is used up.
 */
#include "mixer.h"

#include <algorithm>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

namespace vmk {

std::unique_ptr<Mixer> Mixer::Create(const std::vector<uint8_t>& moduleFile, uint32_t rateHz) {
  // The library's load messages would land on the console; the kit reports nothing.
  std::ostringstream quiet;
  try {
    auto module = std::make_unique<openmpt::module>(moduleFile, quiet);
    module->set_repeat_count(-1);
    module->ctl_set_integer("dither", 0);
    return std::unique_ptr<Mixer>(new Mixer(std::move(module), rateHz));
  } catch (const openmpt::exception&) {
    return nullptr;
  }
}

Mixer::Mixer(std::unique_ptr<openmpt::module> module, uint32_t rateHz)
    : module_(std::move(module)), rateHz_(rateHz), block_(2 * BlockFrames) {}

Mixer::~Mixer() = default;

void Mixer::refill() {
  size_t rendered = module_->read_interleaved_stereo(int32_t(rateHz_), BlockFrames, block_.data());
  // A short render would leave old samples at the end, so they are silenced: after 1000 frames,
  // entries 2000 to 2047 become zero.
  std::fill(block_.begin() + long(2 * rendered), block_.end(), int16_t(0));
  position_ = 0;
}

}  // namespace vmk
