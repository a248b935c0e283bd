#include "voice.h"

#include "pc/pc.h"

namespace vmk {

namespace {

uint8_t SampleAt(const Voice& voice, uint32_t position) {
  return pc::ReadByte(uint16_t(voice.segment + (position >> 4)), uint16_t(position & 15));
}

void MakeLevels(Voice& voice) {
  if (voice.levelsVolume == voice.volume) return;
  int16_t gain = int16_t(2 * voice.volume);
  for (uint16_t byte = 0; byte < 256; ++byte) voice.levels[byte] = int16_t(int8_t(byte) * gain);
  voice.levelsVolume = voice.volume;
}

#if MAG_SYSTEM16
// Frames mixed four at a time without a test: as many as the voice plays
// before it could reach its end, and few enough that the sample's offsets
// from the paragraph of `position` stay inside one segment (a step is at most
// 32 bytes).
constexpr uint16_t LongestRun = 1024;

uint16_t SafeRun(const Voice& voice, uint32_t position, uint16_t stepWhole, uint16_t frames) {
  if (position >= voice.end) return 0;
  uint32_t run = (voice.end - 1 - position) / (uint32_t(stepWhole) + 1);
  if (run > frames) run = frames;
  if (run > LongestRun) run = LongestRun;
  return uint16_t(run & ~3u);
}

// 386 code for the frames of a safe run: the position as 16.16 in ESI with
// the fraction above, so one add and one carry step it; each byte's level from
// the voice's table. Leaves `position` and `fraction` where the run ends.
void MixRun(const Voice& voice, int16_t* sink, uint16_t frames, uint32_t& position, uint16_t& fraction) {
  uint16_t window = uint16_t(voice.segment + (position >> 4));
  uint32_t moving = uint32_t(fraction) << 16 | (position & 15);
  uint32_t step = voice.step << 16 | voice.step >> 16;
  uint32_t at = reinterpret_cast<uint32_t>(sink);
  uint32_t last = at + 4u * frames;
  asm volatile("movw %w0, %%fs" : : "r"(window));
  asm volatile(
      "1:\n\t"
      "movzbl %%fs:(%%si), %%ebx\n\t"
      "movw (%[levels],%%ebx,2), %%ax\n\t"
      "addw %%ax, (%%di)\n\t"
      "addl %[step], %%esi\n\t"
      "adcw $0, %%si\n\t"
      "movzbl %%fs:(%%si), %%ebx\n\t"
      "movw (%[levels],%%ebx,2), %%ax\n\t"
      "addw %%ax, 4(%%di)\n\t"
      "addl %[step], %%esi\n\t"
      "adcw $0, %%si\n\t"
      "movzbl %%fs:(%%si), %%ebx\n\t"
      "movw (%[levels],%%ebx,2), %%ax\n\t"
      "addw %%ax, 8(%%di)\n\t"
      "addl %[step], %%esi\n\t"
      "adcw $0, %%si\n\t"
      "movzbl %%fs:(%%si), %%ebx\n\t"
      "movw (%[levels],%%ebx,2), %%ax\n\t"
      "addw %%ax, 12(%%di)\n\t"
      "addl %[step], %%esi\n\t"
      "adcw $0, %%si\n\t"
      "addw $16, %%di\n\t"
      "cmpw %w[last], %%di\n\t"
      "jb 1b"
      : "+S"(moving), "+D"(at)
      : [levels] "c"(voice.levels), [step] "d"(step), [last] "r"(last)
      : "eax", "ebx", "memory", "cc");
  position = (position & ~uint32_t(15)) + (moving & 0xFFFF);
  fraction = uint16_t(moving >> 16);
}
#endif

}  // namespace

// Most notes step through their sample slower than one byte a frame, so a
// byte's level is looked up once and added for every frame it lasts.
void MixVoice(Voice& voice, StereoSample* out, uint16_t frames, Side side) {
  if (!voice.segment) return;
  MakeLevels(voice);
  int16_t StereoSample::*sink = side == Side::Left ? &StereoSample::left : &StereoSample::right;
  uint16_t stepWhole = uint16_t(voice.step >> 16);
  uint16_t stepFraction = uint16_t(voice.step);
  uint32_t position = voice.position;
  uint16_t fraction = voice.fraction;
  int16_t level = voice.levels[SampleAt(voice, position)];
  for (uint16_t i = 0; i < frames; ++i) {
#if MAG_SYSTEM16
    if (uint16_t run = SafeRun(voice, position, stepWhole, uint16_t(frames - i))) {
      MixRun(voice, &(out[i].*sink), run, position, fraction);
      level = voice.levels[SampleAt(voice, position)];
      i = uint16_t(i + run - 1);
      continue;
    }
#endif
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
    level = voice.levels[SampleAt(voice, position)];
  }
  voice.position = position;
  voice.fraction = fraction;
}

}  // namespace vmk
