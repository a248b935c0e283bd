#include "devices/card_resampler.h"

#include <algorithm>
#include <stdexcept>

#include "devices/speex_stereo.h"
#include "speex_resampler.h"

namespace emu {

namespace {

constexpr int Channels = 2;
// The lowest of speexdsp's qualities that keeps a 30870 Hz card flat to
// 12 kHz (within 0.01 dB) and its images 74 dB down (bench/card_resampler_bench).
constexpr int Quality = 2;
// Card frames held back. At a steady rate the filter takes in each call as
// many card frames as come, while its last output frame may need one more.
constexpr size_t Lead = 2;
// A change of rate can leave a card frame more or less held back than that;
// many changes could add up, up to this many.
constexpr size_t MostHeld = 2 * Lead + 2;

}  // namespace

struct CardResampler::Filter {
  SpeexResamplerState* state;
};

CardResampler::CardResampler(uint32_t cardFramesNumerator, uint32_t cardFramesDenominator)
    : filter_(std::make_unique<Filter>()),
      numerator_(cardFramesNumerator),
      denominator_(cardFramesDenominator) {
  int error = RESAMPLER_ERR_SUCCESS;
  filter_->state = speex_resampler_init_frac(Channels, numerator_, denominator_, numerator_, denominator_,
                                             Quality, &error);
  if (filter_->state == nullptr) throw std::runtime_error(speex_resampler_strerror(error));
  reset();
}

CardResampler::~CardResampler() { speex_resampler_destroy(filter_->state); }

void CardResampler::setRatio(uint32_t cardFramesNumerator, uint32_t cardFramesDenominator) {
  if (cardFramesNumerator == numerator_ && cardFramesDenominator == denominator_) return;
  numerator_ = cardFramesNumerator;
  denominator_ = cardFramesDenominator;
  speex_resampler_set_rate_frac(filter_->state, numerator_, denominator_, numerator_, denominator_);
}

// speexdsp 1.2.1 clears the first channel's history alone: a span of zero
// frames through the filter clears the other's, a second clear the position.
void CardResampler::reset() {
  speex_resampler_reset_mem(filter_->state);
  uint32_t span = 2 * uint32_t(speex_resampler_get_input_latency(filter_->state));
  const std::vector<int16_t> silence(Channels * span, 0);
  uint32_t room = span * denominator_ / numerator_ + 2;
  made_.resize(Channels * room);
  speex_resampler_process_interleaved_int(filter_->state, silence.data(), &span, made_.data(), &room);
  speex_resampler_reset_mem(filter_->state);
  waiting_.assign(Channels * Lead, 0);
  last_[0] = last_[1] = 0;
}

void CardResampler::resample(const int32_t* cardFrames, size_t count, int32_t* mix, size_t frames) {
  // Through plain pointers, so that the copy and the sum are vectorised.
  const size_t before = waiting_.size();
  waiting_.resize(before + Channels * count);
  int16_t* to = waiting_.data() + before;
  for (size_t i = 0; i < Channels * count; ++i) to[i] = int16_t(cardFrames[i]);
  made_.resize(Channels * frames);
  uint32_t taken = uint32_t(held());
  uint32_t made = uint32_t(frames);
  SpeexResampleStereo(filter_->state, waiting_.data(), &taken, made_.data(), &made);
  waiting_.erase(waiting_.begin(), waiting_.begin() + ptrdiff_t(Channels * taken));
  const int16_t* from = made_.data();
  for (size_t i = 0; i < Channels * made; ++i) mix[i] += from[i];
  // After a change of rate the card frames may fall short by one: the last
  // output frame stands in for those not made. Too many held back are let go.
  if (made > 0) std::copy_n(made_.begin() + ptrdiff_t(Channels * (made - 1)), Channels, last_);
  for (size_t i = Channels * made; i < Channels * frames; ++i) mix[i] += last_[i % Channels];
  if (held() > MostHeld) waiting_.erase(waiting_.begin(), waiting_.end() - ptrdiff_t(Channels * Lead));
}

}  // namespace emu
