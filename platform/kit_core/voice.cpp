#include "voice.h"

#include "pc/pc.h"

namespace vmk {

namespace {

int8_t SampleAt(const Voice& voice, uint32_t position) {
  return int8_t(pc::ReadByte(uint16_t(voice.segment + (position >> 4)), uint16_t(position & 15)));
}

}  // namespace

// Most notes step through their sample slower than one byte a frame, so a
// byte's level is read and scaled once and added for every frame it lasts.
void MixVoice(Voice& voice, StereoSample* out, uint16_t frames, Side side) {
  if (!voice.segment) return;
  int16_t StereoSample::*sink = side == Side::Left ? &StereoSample::left : &StereoSample::right;
  int16_t gain = int16_t(2 * voice.volume);
  uint16_t stepWhole = uint16_t(voice.step >> 16);
  uint16_t stepFraction = uint16_t(voice.step);
  uint32_t position = voice.position;
  uint16_t fraction = voice.fraction;
  int16_t level = int16_t(SampleAt(voice, position) * gain);
  for (uint16_t i = 0; i < frames; ++i) {
    out[i].*sink = int16_t(out[i].*sink + level);
    uint16_t before = fraction;
    fraction = uint16_t(fraction + stepFraction);
    uint16_t advance = uint16_t(stepWhole + (fraction < before ? 1 : 0));
    if (!advance) continue;
    position += advance;
    if (position >= voice.end) {
      if (!voice.loopLength) {
        voice.segment = 0;
        return;
      }
      do position -= voice.loopLength;
      while (position >= voice.end);
    }
    level = int16_t(SampleAt(voice, position) * gain);
  }
  voice.position = position;
  voice.fraction = fraction;
}

}  // namespace vmk
