#include "voice.h"

#include "pc/pc.h"

namespace vmk {

void MixVoice(Voice& voice, StereoSample* out, uint16_t frames, Side side) {
  if (!voice.segment) return;
  int16_t StereoSample::*sink = side == Side::Left ? &StereoSample::left : &StereoSample::right;
  int16_t gain = int16_t(2 * voice.volume);
  uint16_t stepWhole = uint16_t(voice.step >> 16);
  uint16_t stepFraction = uint16_t(voice.step);
  uint32_t position = voice.position;
  uint16_t fraction = voice.fraction;
  for (uint16_t i = 0; i < frames; ++i) {
    int8_t value = int8_t(pc::ReadByte(uint16_t(voice.segment + (position >> 4)), uint16_t(position & 15)));
    out[i].*sink = int16_t(out[i].*sink + value * gain);
    uint16_t before = fraction;
    fraction = uint16_t(fraction + stepFraction);
    position += stepWhole + (fraction < before ? 1u : 0u);
    if (position < voice.end) continue;
    if (!voice.loopLength) {
      voice.segment = 0;
      return;
    }
    do position -= voice.loopLength;
    while (position >= voice.end);
  }
  voice.position = position;
  voice.fraction = fraction;
}

}  // namespace vmk
