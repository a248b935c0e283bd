// The card's sound: voices rendered at the card's frame rate, then resampled
// to the machine's output rate.
#include <algorithm>

#include "devices/gf1.h"
#include "devices/gf1_gain.h"
#include "emu/clock.h"

namespace emu {

namespace {

// The voice's sample at `position`, between the byte there and the next byte
// of card memory (whatever it holds, as on the card), to 16 bits. Positions
// stay below 2^29, so both bytes lie inside the card's memory and the mirror
// of its first byte after the last.
int32_t SampleAt(const uint8_t* memory, uint32_t position) {
  uint32_t at = position >> Gf1FractionBits;
  int32_t fraction = int32_t(position & ((1u << Gf1FractionBits) - 1));
  int32_t first = int8_t(memory[at]);
  int32_t second = int8_t(memory[at + 1]);
  return first * 256 + (((second - first) * fraction) >> 1);
}

struct PanShares {
  int32_t left;
  int32_t right;
};

void MixFrame(int32_t* out, int32_t sample, int32_t gain, PanShares pan) {
  int32_t loud = (sample * gain) >> 16;
  out[0] += (loud * pan.left) >> 16;
  out[1] += (loud * pan.right) >> 16;
}

// Frames a voice plays from `position` up to and including the one whose
// step reaches `end`, at most `most`.
size_t FramesToEnd(uint32_t position, uint32_t step, uint32_t end, size_t most) {
  if (position >= end) return 1;
  if (step == 0) return most;
  return size_t(std::min<uint64_t>((uint64_t(end - position) + step - 1) / step, most));
}

// A stretch of frames that stays short of the end address: no test per frame.
uint32_t MixStretch(const uint8_t* memory, int32_t* out, size_t count, uint32_t position, uint32_t step,
                    int32_t gain, PanShares pan) {
  for (size_t frame = 0; frame < count; ++frame, position += step)
    MixFrame(out + 2 * frame, SampleAt(memory, position), gain, pan);
  return position;
}

// A playing voice at a steady volume: stretches up to its end address, where
// it loops or stops.
void RenderSteady(Gf1Voice& voice, const uint8_t* memory, int32_t* out, size_t count, PanShares pan) {
  const int32_t gain = Gf1Gain[voice.volume >> 4];
  const uint32_t step = voice.frequency >> 1;
  const uint32_t end = voice.end;
  uint32_t position = voice.position;
  size_t frame = 0;
  while (frame < count) {
    size_t stretch = FramesToEnd(position, step, end, count - frame);
    position = MixStretch(memory, out + 2 * frame, stretch, position, step, gain, pan);
    frame += stretch;
    if (position < end) break;
    if ((voice.control & Gf1Loop) == 0) {
      voice.control |= Gf1Stopped;
      position = end;
      break;
    }
    position = (voice.loopStart + (position - end)) & Gf1PositionMask;
  }
  voice.position = position;
}

// One voice's frames added to `out` (stereo): frame by frame while its volume
// ramps, then at the volume the ramp left.
void RenderVoice(Gf1Voice& voice, const uint8_t* memory, int32_t* out, size_t count) {
  const PanShares pan{Gf1PanShare[15 - voice.pan], Gf1PanShare[voice.pan]};
  size_t frame = 0;
  for (; frame < count && voice.ramping(); ++frame) {
    if (voice.playing()) {
      MixFrame(out + 2 * frame, SampleAt(memory, voice.position), Gf1Gain[voice.volume >> 4], pan);
      voice.advancePosition();
    }
    voice.advanceRamp();
  }
  if (frame < count && voice.playing()) RenderSteady(voice, memory, out + 2 * frame, count - frame, pan);
}

}  // namespace

// Voices move and sound only while the card runs with its converter on; the
// line output switch only mutes them.
void Gf1::renderCardFrames(int32_t* frames, size_t count) {
  std::fill_n(frames, 2 * count, 0);
  if (!running()) return;
  for (uint16_t number = 0; number < activeVoices_; ++number)
    RenderVoice(voices_[number], memory_.data(), frames, count);
  if (!lineOutOn()) {
    std::fill_n(frames, 2 * count, 0);
    return;
  }
  for (size_t i = 0; i < 2 * count; ++i) frames[i] = std::clamp(frames[i], -32768, 32767);
}

// Each output frame lasts VoiceServiceHz units and each card frame
// activeVoices x OutputRateHz units; an output frame lies between the last two
// card frames made, weighted by how far it is past the newer one.
void Gf1::render(int32_t* mix, size_t frames) {
  const uint32_t cardFrameUnits = uint32_t(activeVoices_) * OutputRateHz;
  const uint64_t endPhase = phase_ + uint64_t(frames) * VoiceServiceHz;
  cardFrames_.resize(2 * size_t(endPhase / cardFrameUnits));
  renderCardFrames(cardFrames_.data(), cardFrames_.size() / 2);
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
