#pragma once

#include <array>
#include <cstdint>

#include "emu/port_bus.h"
#include "emu/sound_source.h"

namespace emu {

// A Sound Blaster Pro at its base port, as much of it as direct output needs:
// the DSP's reset handshake, its speaker switch and the direct 8-bit DAC
// command, and the mixer's stereo switch. With that switch off the card plays
// like a mono Sound Blaster. With it on, direct DAC bytes alternate left and
// right, the order the card's DMA stereo mode uses.
class SoundBlaster : public SoundSource, public PortDevice {
 public:
  static constexpr uint16_t PortCount = 16;
  // Port offsets from the base (2X0h).
  static constexpr uint16_t MixerIndexOffset = 0x4;
  static constexpr uint16_t MixerDataOffset = 0x5;
  static constexpr uint16_t ResetOffset = 0x6;
  static constexpr uint16_t ReadDataOffset = 0xA;
  static constexpr uint16_t WriteOffset = 0xC;       // command/data; reads write status
  static constexpr uint16_t ReadStatusOffset = 0xE;  // bit 7: a byte waits at 2XAh
  static constexpr uint8_t StatusBit = 0x80;
  static constexpr uint8_t ResetAnswer = 0xAA;
  // DSP commands.
  static constexpr uint8_t CommandDirectDac = pc::detail::DspLatches::DirectDac;
  static constexpr uint8_t CommandSpeakerOn = 0xD1;
  static constexpr uint8_t CommandSpeakerOff = 0xD3;
  // Mixer registers.
  static constexpr uint8_t MixerReset = 0x00;
  static constexpr uint8_t MixerOutputControl = 0x0E;
  static constexpr uint8_t MixerStereo = 0x02;  // bit 1 of the output control
  static constexpr uint8_t DacMidpoint = pc::detail::DspLatches::Midpoint;

  SoundBlaster() { reset(); }
  // Power-on: DSP and mixer both reset.
  void reset();
  // Puts the card's ports at `basePort`, its DSP write port in the bus's
  // fast slot. The card may answer at several bases at once.
  void attach(PortBus& bus, uint16_t basePort);

  uint8_t in8(uint16_t offset) override;
  void out8(uint16_t offset, uint8_t value) override;
  void render(int32_t* mix, size_t frames) override;

  bool speakerOn() const { return speakerOn_; }
  bool stereo() const { return dsp_.stereo; }
  uint8_t left() const { return dsp_.left; }
  uint8_t right() const { return dsp_.right; }

 private:
  void resetDsp();
  void setSpeaker(bool on);
  void dspWrite(uint8_t value);
  void writeMixer(uint8_t value);

  bool resetHeld_ = false;
  bool answerWaiting_ = false;
  bool speakerOn_ = false;
  // The direct DAC's state, shared with the bus's fast slot.
  pc::detail::DspLatches dsp_;
  uint8_t mixerIndex_ = 0;
  std::array<uint8_t, 256> mixer_{};
};

}  // namespace emu
