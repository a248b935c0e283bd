#include "voice.h"

#include "pc/pc.h"

namespace vmk {

namespace {

uint8_t SampleAt(const Voice& voice, uint32_t position) {
  return pc::ReadByte(uint16_t(voice.segment + (position >> 4)), uint16_t(position & 15));
}

#if MAG_SYSTEM16
// 128 entries from `level` on, each `step` above the one before, eight a
// loop on a 386 (the C++ loop takes 16 clocks an entry).
void CountUp(int16_t* levels, int16_t level, uint16_t step) {
  uint32_t at = reinterpret_cast<uint32_t>(levels);
  asm volatile(
      "1:\n\t"
      ".irp entry, 0, 2, 4, 6, 8, 10, 12, 14\n\t"
      "movw %%ax, \\entry(%%di)\n\t"
      "addw %%dx, %%ax\n\t"
      ".endr\n\t"
      "addw $16, %%di\n\t"
      "cmpw %w[last], %%di\n\t"
      "jb 1b"
      : "+D"(at), "+a"(level)
      : "d"(step), [last] "r"(at + 256)
      : "memory", "cc");
}
#endif

// What each byte, read as unsigned, adds at `gain`: the gain for each step
// of the signed byte, counted up from 0 and from -128.
void FillLevels(int16_t* levels, uint8_t gain) {
#if MAG_SYSTEM16
  CountUp(levels, 0, gain);
  CountUp(levels + 128, int16_t(-128 * gain), gain);
#else
  for (uint16_t byte = 0; byte < 256; ++byte) levels[byte] = int16_t(int8_t(byte) * gain);
#endif
}

// Each pair of voices mixed as a side keeps a slot of two level tables, one
// for each voice at its gain: the slot it took first, or the one the other
// pair did not take last. The 386 loops find the tables by address.
struct LevelTable {
  const Voice* voice;
  uint8_t gain;
  int16_t levels[256];
};
struct PairTables {
  const Voice* first;
  LevelTable tables[2];
};
PairTables pairs[2];

int PairSlot(const Voice& first) {
  static int spare = 0;
  for (int slot = 0; slot < 2; ++slot)
    if (pairs[slot].first == &first) return slot;
  spare ^= 1;
  pairs[spare].first = &first;
  return spare;
}

bool HasLevels(const LevelTable& table, const Voice& voice) {
  return table.voice == &voice && table.gain == voice.gain;
}

const int16_t* LevelsOf(LevelTable& table, const Voice& voice) {
  if (!HasLevels(table, voice)) {
    FillLevels(table.levels, voice.gain);
    table.voice = &voice;
    table.gain = voice.gain;
  }
  return table.levels;
}

#if MAG_SYSTEM16
// Frames mixed eight at a time without a test: as many as the voice plays
// before it reaches its end, and few enough that the sample's offsets from
// the paragraph of `position` stay inside one segment (a step is at most 32
// bytes, so 1024 frames move less than 32 KB).
constexpr uint16_t LongestRun = 1024;
constexpr uint16_t RunFrames = 8;
constexpr uint32_t FarFromTheEnd = 32768;

uint16_t SafeRun(const Voice& voice, uint32_t position, uint16_t fraction, uint16_t frames) {
  if (!voice.segment || position >= voice.end) return 0;
  uint32_t run = LongestRun;
  uint32_t distance = voice.end - 1 - position;
  // The last byte before the end as 16.16, less where the voice is: the
  // steps that fit before it.
  if (distance < FarFromTheEnd && voice.step) run = ((distance << 16 | 0xFFFF) - fraction) / voice.step;
  if (run > frames) run = frames;
  if (run > LongestRun) run = LongestRun;
  return uint16_t(run & ~(RunFrames - 1u));
}

// The 386 code below keeps a voice's position as 16.16 in one register, the
// fraction above: one add and one carry step it.
uint16_t Window(const Voice& voice, uint32_t position) { return uint16_t(voice.segment + (position >> 4)); }
uint32_t Moving(uint32_t position, uint16_t fraction) { return uint32_t(fraction) << 16 | (position & 15); }
uint32_t Rotated(uint32_t step) { return step << 16 | step >> 16; }
void Moved(uint32_t moving, uint32_t& position, uint16_t& fraction) {
  position = (position & ~uint32_t(15)) + (moving & 0xFFFF);
  fraction = uint16_t(moving >> 16);
}

// One voice's frames of a safe run, each byte's level from its table, added
// to the side (OP addw) or put there (OP movw).
#define MIX_RUN(OP)                                                          \
  asm volatile(                                                              \
      "xorl %%ebx, %%ebx\n"                                                   \
      "1:\n\t"                                                               \
      ".irp frame, 0, 4, 8, 12, 16, 20, 24, 28\n\t"                          \
      "movzbw %%fs:(%%si), %%bx\n\t"                                         \
      "movw (%[levels],%%ebx,2), %%ax\n\t" OP " %%ax, \\frame(%%di)\n\t"     \
      "addl %[step], %%esi\n\t"                                              \
      "adcw $0, %%si\n\t"                                                    \
      ".endr\n\t"                                                            \
      "addw $32, %%di\n\t"                                                   \
      "cmpw %w[last], %%di\n\t"                                              \
      "jb 1b"                                                                \
      : "+S"(moving), "+D"(at)                                               \
      : [levels] "c"(levels), [step] "d"(Rotated(voice.step)), [last] "r"(last)       \
      : "eax", "ebx", "memory", "cc")

void MixRun(const Voice& voice, const int16_t* levels, int16_t* sink, uint16_t frames, uint32_t& position,
            uint16_t& fraction, bool put) {
  uint32_t moving = Moving(position, fraction);
  uint32_t at = reinterpret_cast<uint32_t>(sink);
  uint32_t last = at + 4u * frames;
  asm volatile("movw %w0, %%fs" : : "r"(Window(voice, position)));
  if (put) MIX_RUN("movw");
  else MIX_RUN("addw");
  Moved(moving, position, fraction);
}

#undef MIX_RUN

// Both voices of a side in one loop, which puts their sum there; the
// second step waits in memory.
uint32_t pairSecondStep;

// The loop keeps the second step in EBP, which it saves itself, so
// everything else it reads lies at fixed addresses.
#define PAIR_RUN(OP, SLOT)                                                                      \
  asm volatile(                                                                                 \
      "pushl %%ebp\n\t"                                                                         \
      "movl %[secondStep], %%ebp\n\t"                                                           \
      "xorl %%eax, %%eax\n\t"                                                                   \
      "xorl %%ecx, %%ecx\n"                                                                     \
      "1:\n\t"                                                                                  \
      ".irp frame, 0, 4, 8, 12, 16, 20, 24, 28\n\t"                                             \
      "movzbw %%fs:(%%si), %%ax\n\t"                                                            \
      "movw %c[firstLevels](,%%eax,2), %%ax\n\t"                                                \
      "movzbw %%gs:(%%bx), %%cx\n\t"                                                            \
      "addw %c[secondLevels](,%%ecx,2), %%ax\n\t" OP " %%ax, \\frame(%%di)\n\t"                 \
      "addl %[firstStep], %%esi\n\t"                                                            \
      "adcw $0, %%si\n\t"                                                                       \
      "addl %%ebp, %%ebx\n\t"                                                                   \
      "adcw $0, %%bx\n\t"                                                                       \
      ".endr\n\t"                                                                               \
      "addw $32, %%di\n\t"                                                                      \
      "cmpw %[last], %%di\n\t"                                                                  \
      "jb 1b\n\t"                                                                               \
      "popl %%ebp"                                                                              \
      : "+S"(firstMoving), "+b"(secondMoving), "+D"(at)                                         \
      : [firstLevels] "i"(pairs[SLOT].tables[0].levels), [secondLevels] "i"(pairs[SLOT].tables[1].levels), \
        [firstStep] "d"(Rotated(first.step)), [secondStep] "m"(pairSecondStep), [last] "m"(pairLast) \
      : "eax", "ecx", "memory", "cc")

uint16_t pairLast;

template <int Slot>
void PairRun(Voice& first, Voice& second, int16_t* sink, uint16_t frames, bool put) {
  LevelsOf(pairs[Slot].tables[0], first);
  LevelsOf(pairs[Slot].tables[1], second);
  uint32_t firstMoving = Moving(first.position, first.fraction);
  uint32_t secondMoving = Moving(second.position, second.fraction);
  uint32_t at = reinterpret_cast<uint32_t>(sink);
  pairLast = uint16_t(at + 4u * frames);
  pairSecondStep = Rotated(second.step);
  asm volatile("movw %w0, %%fs\n\tmovw %w1, %%gs"
               :
               : "r"(Window(first, first.position)), "r"(Window(second, second.position)));
  if (put) PAIR_RUN("movw", Slot);
  else PAIR_RUN("addw", Slot);
  Moved(firstMoving, first.position, first.fraction);
  Moved(secondMoving, second.position, second.fraction);
}

#undef PAIR_RUN

void PutSilence(int16_t* sink, uint16_t frames) {
  uint32_t at = reinterpret_cast<uint32_t>(sink);
  asm volatile(
      "1:\n\t"
      ".irp frame, 0, 4, 8, 12\n\t"
      "movw %%ax, \\frame(%%di)\n\t"
      ".endr\n\t"
      "addw $16, %%di\n\t"
      "cmpw %w[last], %%di\n\t"
      "jb 1b"
      : "+D"(at)
      : "a"(0), [last] "r"(at + 4u * frames)
      : "memory", "cc");
}

// Mixes the side of the first frames from safe runs of its voices, and
// returns how many; the rest of the frames take the careful way.
uint16_t MixRuns(int slot, Voice& first, Voice& second, StereoSample* out, uint16_t frames, Side side, bool put) {
  int16_t StereoSample::*sink = side == Side::Left ? &StereoSample::left : &StereoSample::right;
  if (!first.segment && !second.segment) {
    uint16_t run = uint16_t(frames & ~(RunFrames - 1u));
    if (run && put) PutSilence(&(out->*sink), run);
    return run;
  }
  uint16_t done = 0;
  while ((first.segment || second.segment) && done < frames) {
    uint16_t left = uint16_t(frames - done);
    uint16_t whole = uint16_t(left & ~(RunFrames - 1u));
    uint16_t firstRun = first.segment ? SafeRun(first, first.position, first.fraction, left) : whole;
    uint16_t secondRun = second.segment ? SafeRun(second, second.position, second.fraction, left) : whole;
    uint16_t run = firstRun < secondRun ? firstRun : secondRun;
    if (!run) break;
    int16_t* at = &(out[done].*sink);
    if (first.segment && second.segment) {
      if (slot == 0) PairRun<0>(first, second, at, run, put);
      else PairRun<1>(first, second, at, run, put);
    } else {
      bool firstSounds = first.segment != 0;
      Voice& voice = firstSounds ? first : second;
      const int16_t* levels = LevelsOf(pairs[slot].tables[firstSounds ? 0 : 1], voice);
      MixRun(voice, levels, at, run, voice.position, voice.fraction, put);
    }
    done = uint16_t(done + run);
  }
  return done;
}
#endif

// Most notes step through their sample slower than one byte a frame, so a
// byte's level is looked up once and added for every frame it lasts.
void MixVoice(Voice& voice, LevelTable& table, StereoSample* out, uint16_t frames, Side side) {
  if (!voice.segment || !frames) return;
  const int16_t* levels = LevelsOf(table, voice);
  int16_t StereoSample::*sink = side == Side::Left ? &StereoSample::left : &StereoSample::right;
  uint16_t stepWhole = uint16_t(voice.step >> 16);
  uint16_t stepFraction = uint16_t(voice.step);
  uint32_t position = voice.position;
  uint16_t fraction = voice.fraction;
  int16_t level = levels[SampleAt(voice, position)];
#if MAG_SYSTEM16
  // Once no safe run fits, none does until the voice goes back into its loop.
  bool runsFit = true;
#endif
  for (uint16_t i = 0; i < frames; ++i) {
#if MAG_SYSTEM16
    if (runsFit) {
      if (uint16_t run = SafeRun(voice, position, fraction, uint16_t(frames - i))) {
        MixRun(voice, levels, &(out[i].*sink), run, position, fraction, false);
        level = levels[SampleAt(voice, position)];
        i = uint16_t(i + run - 1);
        continue;
      }
      runsFit = false;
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
#if MAG_SYSTEM16
      runsFit = true;
#endif
    }
    level = levels[SampleAt(voice, position)];
  }
  voice.position = position;
  voice.fraction = fraction;
}

}  // namespace

void MixSide(Voice& first, Voice& second, StereoSample* out, uint16_t frames, Side side, bool put) {
  int slot = PairSlot(first);
  uint16_t done = 0;
#if MAG_SYSTEM16
  done = MixRuns(slot, first, second, out, frames, side, put);
#endif
  if (done == frames) return;
  int16_t StereoSample::*sink = side == Side::Left ? &StereoSample::left : &StereoSample::right;
  if (put)
    for (uint16_t i = done; i < frames; ++i) out[i].*sink = 0;
  MixVoice(first, pairs[slot].tables[0], out + done, uint16_t(frames - done), side);
  MixVoice(second, pairs[slot].tables[1], out + done, uint16_t(frames - done), side);
}

bool PrepareLevels(const Voice& first, const Voice& second) {
  LevelTable* tables = pairs[PairSlot(first)].tables;
  const Voice* voices[2] = {&first, &second};
  for (int k = 0; k < 2; ++k) {
    if (!voices[k]->segment || HasLevels(tables[k], *voices[k])) continue;
    LevelsOf(tables[k], *voices[k]);
    return true;
  }
  return false;
}

}  // namespace vmk
