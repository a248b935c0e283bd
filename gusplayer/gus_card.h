// The card layer: the GF1's ports and registers, the settling delay, card
// memory writes, the card's start-up, the channel pans, and the tables that turn
// the player's pitch and loudness into register values. Everything here is a
// port access in the order the card needs it.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace gus {

// Ports, as offsets from the card's base port.
enum Gf1Port : uint16_t {
  PortMixControl = 0x000,     // write: line output and input switches; read: settle only
  PortIrqStatus = 0x006,      // read
  PortVoiceSelect = 0x102,    // write: voice 0..31 for the following register accesses
  PortRegisterSelect = 0x103, // write: register number
  PortData16 = 0x104,         // word data of a 16-bit register
  PortData8 = 0x105,          // byte data of an 8-bit register
  PortDramData = 0x107,       // byte to the card memory address in 43h/44h
};

// GF1 registers. Voice registers (00h..0Dh) address the selected voice; a voice
// register is read through its number plus 80h.
enum Gf1Register : uint8_t {
  RegVoiceControl = 0x00,
  RegFrequency = 0x01,
  RegLoopStartHigh = 0x02,
  RegLoopStartLow = 0x03,
  RegEndHigh = 0x04,
  RegEndLow = 0x05,
  RegRampRate = 0x06,
  RegRampStart = 0x07,  // lower bound of a ramp; the card keeps the high byte
  RegRampEnd = 0x08,    // upper bound of a ramp; the card keeps the high byte
  RegCurrentVolume = 0x09,
  RegCurrentHigh = 0x0A,
  RegCurrentLow = 0x0B,
  RegPan = 0x0C,
  RegRampControl = 0x0D,
  RegActiveVoices = 0x0E,
  RegDmaControl = 0x41,
  RegDramAddressLow = 0x43,   // card memory address bits 0..15
  RegDramAddressHigh = 0x44,  // card memory address bits 16..23
  RegTimerControl = 0x45,
  RegSamplingControl = 0x49,
  RegReset = 0x4C,
  RegReadCurrentHigh = 0x8A,
  RegReadCurrentLow = 0x8B,
  RegReadVoiceIrqSource = 0x8F,
};

// Voice control (00h) values.
constexpr uint8_t VoiceStop = 3;      // both stop bits
constexpr uint8_t VoicePlayOnce = 0;  // forward to the end address, then stop
constexpr uint8_t VoiceLoop = 8;      // forward, back to the loop start at the end
// Volume ramp control (0Dh) values.
constexpr uint8_t RampStop = 3;
constexpr uint8_t RampRising = 0x00;
constexpr uint8_t RampFalling = 0x40;
// Mix control (P+0) values.
constexpr uint8_t MixLineOutOn = 1;   // line output on, line input off
constexpr uint8_t MixAllOff = 3;      // line output and line input off
// Reset (4Ch) values.
constexpr uint8_t ResetHold = 0;
constexpr uint8_t ResetRun = 1;
constexpr uint8_t ResetRunWithDac = 7;  // run, converter and interrupt logic enabled
// 0Eh: C0h + (voices - 1).
constexpr uint8_t ActiveVoices20 = 0xD3;
constexpr uint16_t ActiveVoiceCount = 20;
// 06h: the fastest ramp, 63 volume steps every output frame.
constexpr uint8_t PlayerRampRate = 0x3F;

// One entry per Amiga period 0..908.
constexpr uint16_t PeriodCount = 909;
constexpr uint16_t LowestTablePeriod = 108;

struct GusCard {
  uint16_t BasePort = 0x220;
  // Register 01h value for each period; 0 below 108, so a period 0 holds the voice still.
  uint16_t FrequencyTable[PeriodCount] = {};
};

// The GF1 16-bit volume for a channel volume 0..63 already scaled by the
// module's VolumeScale. Entry 0 is the silence level.
extern const uint16_t GusVolumeTable[64];
constexpr uint16_t SilenceVolume = 0x4E20;

// Pan positions (0 full left .. 15 full right) of voices 0..7, one row for each
// channel count 4, 6 and 8.
extern const uint8_t PanTable[3][8];
// The PanTable row of a channel count; counts other than 6 and 8 take the 4-channel row.
const uint8_t* PanRow(uint16_t channelCount);

// The register 01h value of one period 108..908.
uint16_t FrequencyOfPeriod(uint16_t period);

// Six reads of the mix control port: time for the card to take a voice write.
void GusDelay(const GusCard& card);
// Resets the card and brings it up with 20 active voices, every voice and ramp
// stopped, voices 0..19 at the silence level; fills the FrequencyTable first.
void GusInit(GusCard& card);
// Writes one byte of card memory; both address registers are written every time.
// Always inline: the loader calls it for every byte of every sample, and a
// compiler weighing its five port writes may otherwise keep it out of line.
[[gnu::always_inline]] inline void WriteDram(const GusCard& card, uint32_t address, uint8_t value) {
  pc::Out8(uint16_t(card.BasePort + PortRegisterSelect), RegDramAddressLow);
  pc::Out16(uint16_t(card.BasePort + PortData16), uint16_t(address));
  pc::Out8(uint16_t(card.BasePort + PortRegisterSelect), RegDramAddressHigh);
  pc::Out8(uint16_t(card.BasePort + PortData8), uint8_t(address >> 16));
  pc::Out8(uint16_t(card.BasePort + PortDramData), value);
}
// Voices 0..channelCount-1 take the PanTable row of channelCount.
void SetChannelPans(const GusCard& card, uint16_t channelCount);

// Register primitives.
void SelectVoice(const GusCard& card, uint8_t voice);
void WriteRegister8(const GusCard& card, uint8_t reg, uint8_t value);
// A word at P+104h; for 07h/08h the card keeps only the high byte.
void WriteRegister16(const GusCard& card, uint8_t reg, uint16_t value);
// Register select, then a byte read at P+105h.
uint8_t ReadRegister8(const GusCard& card, uint8_t reg);
// Writes byte address `address` to the pair whose high register is `highReg`
// (02h, 04h or 0Ah; the low register follows it), high word first.
void WriteVoiceAddress(const GusCard& card, uint8_t highReg, uint32_t address);
// The low 16 bits of the selected voice's play position (8Ah, then 8Bh).
uint16_t ReadPlayPosition(const GusCard& card);
// P+0 <- value (MixLineOutOn or MixAllOff).
void WriteMixControl(const GusCard& card, uint8_t value);

// The voice address format: address bits 19..7 in the high word, bits 6..0 in
// bits 15..9 of the low word.
constexpr uint16_t VoiceAddressHigh(uint32_t address) { return uint16_t(address >> 7); }
constexpr uint16_t VoiceAddressLow(uint32_t address) { return uint16_t((address & 0x7F) << 9); }

}  // namespace gus
