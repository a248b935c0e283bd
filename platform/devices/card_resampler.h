// The way from a card's own frame rate to the machine's output rate: a
// windowed-sinc resampler (speexdsp's, in fixed point, so that every target
// computes the same samples) that follows the card's rate when it changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace emu {

class CardResampler {
 public:
  // The card makes `cardFramesNumerator / cardFramesDenominator` frames per
  // output frame.
  CardResampler(uint32_t cardFramesNumerator, uint32_t cardFramesDenominator);
  ~CardResampler();
  CardResampler(const CardResampler&) = delete;
  CardResampler& operator=(const CardResampler&) = delete;

  // A new card rate; the filter keeps the frames it holds.
  void setRatio(uint32_t cardFramesNumerator, uint32_t cardFramesDenominator);
  // Silence from here on, at the present ratio.
  void reset();
  // Takes `count` stereo card frames (16-bit values) and adds `frames` stereo
  // output frames to `mix`. The card frames of a stretch of time must come
  // with the output frames of the same stretch. The output lags the card by
  // the filter's 16 card frames and 2 more held back, so that each call's
  // card frames reach as far as its output frames need.
  void resample(const int32_t* cardFrames, size_t count, int32_t* mix, size_t frames);

  // Card frames taken but not yet passed to the filter.
  size_t held() const { return waiting_.size() / 2; }

 private:
  struct Filter;
  std::unique_ptr<Filter> filter_;
  uint32_t numerator_;
  uint32_t denominator_;
  // Card frames, interleaved, that the filter has not taken yet.
  std::vector<int16_t> waiting_;
  std::vector<int16_t> made_;
  int16_t last_[2] = {0, 0};
};

}  // namespace emu
