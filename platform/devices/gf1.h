// The GF1 synthesiser of a Gravis UltraSound: 32 voices playing 8-bit signed
// samples from 1 MB of card memory, with volume ramps, pan, the reset and the
// mix control registers, behind the card's port interface. It renders at the
// card's own frame rate, 617400 / active voices Hz, and resamples to the
// machine's output rate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/card_resampler.h"
#include "devices/gf1_voice.h"
#include "emu/port_bus.h"
#include "emu/sound_source.h"

namespace emu {

class Gf1 final : public SoundSource {
 public:
  static constexpr uint32_t MemoryBytes = pc::detail::CardLatches::MemoryBytes;
  static constexpr uint32_t VoiceServiceHz = 617400;
  static constexpr uint16_t VoiceCount = 32;
  // Voices mix in groups of this many frames; a last, shorter group computes
  // the frames after its own too and drops them.
  static constexpr size_t GroupFrames = 8;

  Gf1();
  Gf1(const Gf1&) = delete;
  Gf1& operator=(const Gf1&) = delete;

  // Power-up state: held in reset, line output off, every voice stopped.
  void reset();
  // Puts the card's ports at `basePort`: P+0..P+0Fh and P+102h..P+107h. The
  // card may answer at several bases at once.
  void attach(PortBus& bus, uint16_t basePort);
  void detach(PortBus& bus);

  void render(int32_t* mix, size_t frames) override;
  // The card's own next `count` stereo frames, at VoiceServiceHz /
  // activeVoices() Hz, clamped to 16 bits: what render() resamples.
  void renderCardFrames(int32_t* frames, size_t count);

  // The card makes VoiceServiceHz / activeVoices() frames a second.
  uint16_t activeVoices() const { return activeVoices_; }
  const Gf1Voice& voice(uint16_t number) const { return voices_[number]; }
  uint8_t memory(uint32_t address) const { return memory_[address & (MemoryBytes - 1)]; }


 private:
  // Each register port is a device of its own, so that a port access reaches
  // its handler without a second dispatch on the port.
  class ControlPorts;
  class VoiceSelectPort;
  class RegisterSelectPort;
  class DataPorts;
  class DramPort;

  bool running() const { return (resetRegister_ & 0x03) == 0x03; }
  bool lineOutOn() const { return (mixControl_ & 0x02) == 0; }
  void writeRegister(uint16_t data);
  uint16_t readRegister();
  // Keeps the voice's bit in sounding_ as its control registers say.
  void noteSounding(uint16_t number);

  // The byte after the last mirrors the first, for the interpolation's
  // neighbour where the 20-bit address wraps. Zeros follow as far as a
  // group's dropped frames reach at the largest step (64 bytes a frame).
  static constexpr uint32_t MemoryReach = GroupFrames * 64;
  std::vector<uint8_t> memory_;
  std::array<Gf1Voice, VoiceCount> voices_{};
  // One bit per voice that plays or ramps: the only voices rendered.
  uint32_t sounding_ = 0;
  uint8_t selectedVoice_ = 0;
  // Register select, data latch, DRAM address: the bus's fast slot.
  pc::detail::CardLatches latches_;
  uint8_t resetRegister_ = 0;
  uint8_t mixControl_ = 0;
  uint8_t activeVoicesRegister_ = 0;
  uint16_t activeVoices_ = 14;
  uint8_t dmaControl_ = 0;
  uint8_t timerControl_ = 0;
  uint8_t samplingControl_ = 0;

  // Time is counted in units of 1 / (617400 x 48000) s, so that an output
  // frame lasts 617400 units and a card frame activeVoices x 48000.
  uint32_t phase_ = 0;
  std::vector<int32_t> cardFrames_;
  CardResampler resampler_;
  // The voices' sum before it is clamped, a group longer than the frames
  // asked for; zero between blocks.
  std::vector<int32_t> mix_;

  std::unique_ptr<PortDevice> controlPorts_;
  std::unique_ptr<PortDevice> voiceSelectPort_;
  std::unique_ptr<PortDevice> registerSelectPort_;
  std::unique_ptr<PortDevice> dataPorts_;
  std::unique_ptr<PortDevice> dramPort_;
};

}  // namespace emu
