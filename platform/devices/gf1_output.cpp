// The card's sound at the machine's output rate: the card frames that fall
// due in the time of the output frames asked for, resampled.
#include "devices/gf1.h"
#include "emu/clock.h"

namespace emu {

void Gf1::render(int32_t* mix, size_t frames) {
  const uint32_t cardFrameUnits = uint32_t(activeVoices_) * OutputRateHz;
  const uint64_t endPhase = phase_ + uint64_t(frames) * VoiceServiceHz;
  const size_t count = size_t(endPhase / cardFrameUnits);
  phase_ = uint32_t(endPhase % cardFrameUnits);
  cardFrames_.resize(2 * count);
  renderCardFrames(cardFrames_.data(), count);
  resampler_.setRatio(VoiceServiceHz, cardFrameUnits);
  resampler_.resample(cardFrames_.data(), count, mix, frames);
}

}  // namespace emu
