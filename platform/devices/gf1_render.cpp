// The card's sound: voices rendered at the card's frame rate, then resampled
// to the machine's output rate.
#include <algorithm>

#include "devices/gf1.h"
#include "devices/gf1_gain.h"
#include "emu/clock.h"

namespace emu {

namespace {

constexpr uint32_t AddressMask = Gf1::MemoryBytes - 1;

// One voice's frames added to `out` (stereo). The neighbour of the last byte
// is the next byte of card memory, whatever it holds, as on the card.
void RenderVoice(Gf1Voice& voice, const uint8_t* memory, int32_t* out, size_t count) {
  const int32_t leftShare = Gf1PanShare[15 - voice.pan];
  const int32_t rightShare = Gf1PanShare[voice.pan];
  for (size_t frame = 0; frame < count && (voice.playing() || voice.ramping()); ++frame) {
    if (voice.playing()) {
      uint32_t at = voice.position >> Gf1FractionBits;
      int32_t fraction = int32_t(voice.position & ((1u << Gf1FractionBits) - 1));
      int32_t first = int8_t(memory[at & AddressMask]);
      int32_t second = int8_t(memory[(at + 1) & AddressMask]);
      int32_t sample = first * 256 + (((second - first) * fraction) >> 1);
      int32_t loud = (sample * Gf1Gain[voice.volume >> 4]) >> 16;
      out[2 * frame] += (loud * leftShare) >> 16;
      out[2 * frame + 1] += (loud * rightShare) >> 16;
      voice.advancePosition();
    }
    if (voice.ramping()) voice.advanceRamp();
  }
}

}  // namespace

// Voices move and sound only while the card runs with its converter on; the
// line output switch only mutes them.
void Gf1::renderCardFrames(size_t count) {
  cardFrames_.assign(2 * count, 0);
  if (!running()) return;
  for (uint16_t number = 0; number < activeVoices_; ++number)
    RenderVoice(voices_[number], memory_.data(), cardFrames_.data(), count);
  for (int32_t& value : cardFrames_) value = lineOutOn() ? std::clamp(value, -32768, 32767) : 0;
}

// Each output frame lasts VoiceServiceHz units and each card frame
// activeVoices x OutputRateHz units; an output frame lies between the last two
// card frames made, weighted by how far it is past the newer one.
void Gf1::render(int32_t* mix, size_t frames) {
  const uint32_t cardFrameUnits = uint32_t(activeVoices_) * OutputRateHz;
  const uint64_t endPhase = phase_ + uint64_t(frames) * VoiceServiceHz;
  renderCardFrames(size_t(endPhase / cardFrameUnits));
  const uint64_t reciprocal = (uint64_t(1) << 32) / cardFrameUnits;
  size_t next = 0;
  for (size_t frame = 0; frame < frames; ++frame) {
    phase_ += VoiceServiceHz;
    while (phase_ >= cardFrameUnits) {
      phase_ -= cardFrameUnits;
      for (int channel = 0; channel < 2; ++channel) {
        previous_[channel] = current_[channel];
        current_[channel] = cardFrames_[2 * next + channel];
      }
      ++next;
    }
    int64_t weight = int64_t((phase_ * reciprocal) >> 16);
    for (int channel = 0; channel < 2; ++channel) {
      int64_t step = int64_t(current_[channel] - previous_[channel]) * weight;
      mix[2 * frame + channel] += previous_[channel] + int32_t(step >> 16);
    }
  }
}

}  // namespace emu
