// One GF1 voice: its registers and what one output frame does to them.
#pragma once

#include <cstdint>

namespace emu {

// Voice control (00h) and ramp control (0Dh) bits.
constexpr uint8_t Gf1Stopped = 0x01;  // set by the chip at the end (voice) or bound (ramp)
constexpr uint8_t Gf1Stop = 0x02;     // written to stop
constexpr uint8_t Gf1Loop = 0x08;
constexpr uint8_t Gf1Decreasing = 0x40;

// Positions and addresses are in 1/512 byte: the byte address in bits 28..9
// and the fraction below, which is how the high/low register pairs combine.
constexpr uint32_t Gf1FractionBits = 9;
constexpr uint32_t Gf1PositionMask = 0x1FFFFFFF;

// The play position one frame on: a one-shot voice stops on its end address
// (`stopped` is set), a looping one goes back to the loop start keeping the
// overshoot.
inline uint32_t Gf1NextPosition(uint32_t position, uint32_t step, uint32_t loopStart, uint32_t end,
                                bool loop, bool& stopped) {
  position += step;
  if (position < end) return position;
  if (loop) return (loopStart + (position - end)) & Gf1PositionMask;
  stopped = true;
  return end;
}

struct Gf1Voice {
  uint8_t control = Gf1Stopped | Gf1Stop;  // 00h
  uint16_t frequency = 0;                  // 01h: bits 15..1 step in 1/1024 byte per frame
  uint32_t loopStart = 0;                  // 02h/03h
  uint32_t end = 0;                        // 04h/05h
  uint32_t position = 0;                   // 0Ah/0Bh
  uint8_t rampRate = 0;                    // 06h: step in bits 5..0, how often in 7..6
  uint8_t rampStart = 0;                   // 07h: lower bound, high 8 bits of the volume
  uint8_t rampEnd = 0;                     // 08h: upper bound
  uint16_t volume = 0;                     // 09h: 12-bit log volume in bits 15..4
  uint8_t pan = 7;                         // 0Ch: 0 left .. 15 right
  uint8_t rampControl = Gf1Stopped | Gf1Stop;  // 0Dh
  uint16_t rampCountdown = 0;              // frames until the next step of a slow ramp

  bool playing() const { return (control & (Gf1Stopped | Gf1Stop)) == 0; }
  bool ramping() const { return (rampControl & (Gf1Stopped | Gf1Stop)) == 0; }

  // Moves the play position on by one frame.
  void advancePosition() {
    bool stopped = false;
    position = Gf1NextPosition(position, frequency >> 1, loopStart, end, control & Gf1Loop, stopped);
    if (stopped) control |= Gf1Stopped;
  }

  // One frame of a running ramp: the step moves the volume towards the bound,
  // where the ramp stops. Rate bits 7..6 make a step every 1, 8, 64 or 512 frames.
  void advanceRamp() {
    if (rampCountdown != 0) {
      --rampCountdown;
      return;
    }
    rampCountdown = uint16_t((1u << (3 * (rampRate >> 6))) - 1);
    int32_t level = volume >> 4;
    int32_t step = rampRate & 0x3F;
    if (rampControl & Gf1Decreasing) {
      int32_t bound = rampStart << 4;
      level -= step;
      if (level <= bound) {
        level = bound;
        rampControl |= Gf1Stopped;
      }
    } else {
      int32_t bound = rampEnd << 4;
      level += step;
      if (level >= bound) {
        level = bound;
        rampControl |= Gf1Stopped;
      }
    }
    volume = uint16_t(level << 4);
  }
};

}  // namespace emu
