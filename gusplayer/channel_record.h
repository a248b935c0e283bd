// The state of one module channel between the sequencer, which writes it on
// every tick, and the voice stage, which turns it into card programming.
#pragma once

#include <cstdint>

namespace gus {

// What the voice pass has to start on the channel's voice.
enum Trigger : uint16_t {
  TriggerNone = 0,
  // A sample number came without a note: the voice moves to the new sample.
  TriggerInstrument = 1,
  // The note starts from the sample's beginning (plus `sampleOffset`).
  TriggerNote = 2,
};

// The voice control value of a looping sample: the GF1 loop-enable bit.
constexpr uint16_t LoopEnable = 8;

struct ChannelRecord {
  uint32_t sampleStart = 0;      // card address of the sample's first byte
  uint16_t frequency = 0;        // register 01h value; 0 holds the voice still
  uint16_t volume = 0;           // 0..63
  uint16_t tickStartVolume = 0;  // `volume` before the current tick changed it
  uint16_t finetune = 0;         // 0..15, the PeriodTable row
  uint16_t loopStart = 0;        // bytes from sampleStart
  uint16_t loopLength = 0;       // bytes
  uint16_t sampleEnd = 0;        // bytes from sampleStart: length, or loop end
  uint16_t period = 0;           // Amiga period; 0 before the first note
  uint8_t effect = 0;            // command 0..15 of the current row
  uint8_t effectParam = 0;       // its parameter, remembered values filled in
  uint8_t vibratoPos = 0;
  uint8_t vibratoDepth = 0;      // 0..15
  uint8_t vibratoSpeed = 0;      // speed x 16
  uint16_t portaTarget = 0;      // period of the last note read
  uint8_t portaSpeed = 0;
  uint16_t tickInRow = 0;
  uint16_t sampleNumber = 0;     // 0..31, 0 before the first
  uint16_t previousSample = 0;   // sampleNumber before the last instrument change
  uint16_t arpPeriods[3] = {};   // base note, base + x, base + y semitones
  uint16_t arpStep = 0;          // 0, 1 or 2
  uint16_t trigger = TriggerNone;
  uint16_t loopMode = 0;         // 0 one-shot, LoopEnable looping
  uint16_t sampleOffset = 0;     // where the next start begins; one-shot
};

constexpr uint16_t MaxChannels = 8;

}  // namespace gus
