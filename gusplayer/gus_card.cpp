/*
 * Drives the GF1 through its indexed registers: a register number goes to the select port, then
 * data to the byte or word port. Voice registers act on the voice last chosen with SelectVoice, so
 * callers must select before they write. GusInit fills the frequency table, then resets the card
 * and leaves its voices stopped and the active ones silent.
 */
#include "gus_card.h"

#include "pc/pc.h"

namespace gus {

namespace {

uint16_t Port(const GusCard& card, Gf1Port port) { return uint16_t(card.BasePort + port); }

void SelectRegister(const GusCard& card, uint8_t reg) {
  pc::Out8(Port(card, PortRegisterSelect), reg);
}

// Reading a register is only a way to clear what it latched.
void DiscardRegister(const GusCard& card, uint8_t reg) { ReadRegister8(card, reg); }

void ClearPendingInterrupts(const GusCard& card) {
  DiscardRegister(card, RegDmaControl);
  DiscardRegister(card, RegSamplingControl);
  DiscardRegister(card, RegReadVoiceIrqSource);
}

}  // namespace

// Truncates the first division but rounds the second to nearest. Period 856 gives 4181, then
// 418100 / 3030 = 137 with remainder 2990, so 138. Periods under 55 would overflow the 16-bit
// quotient, and 0 would divide by zero.
uint16_t FrequencyOfPeriod(uint16_t period) {
  uint16_t quotient = uint16_t(3579364u / period);
  uint32_t scaled = uint32_t(quotient) * 100;
  uint16_t value = uint16_t(scaled / 3030);
  if (scaled % 3030 >= 1515) ++value;
  return value;
}

const uint8_t* PanRow(uint16_t channelCount) {
  if (channelCount == 6) return PanTable[1];
  if (channelCount == 8) return PanTable[2];
  return PanTable[0];
}

void GusDelay(const GusCard& card) {
  for (int read = 0; read < 6; ++read) pc::In8(Port(card, PortMixControl));
}

void SelectVoice(const GusCard& card, uint8_t voice) {
  pc::Out8(Port(card, PortVoiceSelect), voice);
}

void WriteRegister8(const GusCard& card, uint8_t reg, uint8_t value) {
  SelectRegister(card, reg);
  pc::Out8(Port(card, PortData8), value);
}

void WriteRegister16(const GusCard& card, uint8_t reg, uint16_t value) {
  SelectRegister(card, reg);
  pc::Out16(Port(card, PortData16), value);
}

uint8_t ReadRegister8(const GusCard& card, uint8_t reg) {
  SelectRegister(card, reg);
  return pc::In8(Port(card, PortData8));
}

// Address 0x12345 is written as high word 0x0246 and low word 0x8A00.
void WriteVoiceAddress(const GusCard& card, uint8_t highReg, uint32_t address) {
  WriteRegister16(card, highReg, VoiceAddressHigh(address));
  WriteRegister16(card, uint8_t(highReg + 1), VoiceAddressLow(address));
}

// Reverses the split of WriteVoiceAddress; the cast drops address bits 16 and up, so 0x12345 reads
// back as 0x2345.
uint16_t ReadPlayPosition(const GusCard& card) {
  SelectRegister(card, RegReadCurrentHigh);
  uint16_t high = pc::In16(Port(card, PortData16));
  SelectRegister(card, RegReadCurrentLow);
  uint16_t low = pc::In16(Port(card, PortData16));
  return uint16_t((high << 7) | ((low >> 9) & 0x7F));
}

void WriteMixControl(const GusCard& card, uint8_t value) {
  pc::Out8(Port(card, PortMixControl), value);
}


// A pan row has eight entries, so channelCount must not exceed 8. The last voice stays selected
// afterwards.
void SetChannelPans(const GusCard& card, uint16_t channelCount) {
  const uint8_t* row = PanRow(channelCount);
  for (uint16_t voice = 0; voice < channelCount; ++voice) {
    SelectVoice(card, uint8_t(voice));
    WriteRegister8(card, RegPan, row[voice]);
  }
}

void GusInit(GusCard& card) {
  for (uint16_t period = LowestTablePeriod; period < PeriodCount; ++period)
    card.FrequencyTable[period] = FrequencyOfPeriod(period);

  WriteRegister8(card, RegReset, ResetHold);
  GusDelay(card);
  WriteRegister8(card, RegReset, ResetRun);
  GusDelay(card);

  WriteRegister8(card, RegDmaControl, 0);
  WriteRegister8(card, RegTimerControl, 0);
  WriteRegister8(card, RegSamplingControl, 0);
  WriteRegister8(card, RegActiveVoices, ActiveVoices20);

  // The value is dropped; the read itself is what matters.
  pc::In8(Port(card, PortIrqStatus));
  ClearPendingInterrupts(card);

  // Covers all 32 voices, not just the 20 active ones.
  for (int voice = 31; voice >= 0; --voice) {
    SelectVoice(card, uint8_t(voice));
    WriteRegister8(card, RegVoiceControl, VoiceStop);
    WriteRegister8(card, RegRampControl, RampStop);
  }

  // Cleared again after the voices are stopped, before the next write enables the interrupt logic.
  ClearPendingInterrupts(card);
  WriteRegister8(card, RegReset, ResetRunWithDac);

  for (uint16_t voice = 0; voice < ActiveVoiceCount; ++voice) {
    SelectVoice(card, uint8_t(voice));
    WriteRegister8(card, RegRampRate, PlayerRampRate);
    WriteRegister16(card, RegCurrentVolume, GusVolumeTable[0]);
  }
}

}  // namespace gus
