#include "sound_blaster.h"

#include "dac_level.h"

namespace emu {

void SoundBlaster::reset() {
  resetHeld_ = false;
  answerWaiting_ = false;
  mixerIndex_ = 0;
  mixer_.fill(0);
  resetDsp();
  dsp_.stereo = false;
}

void SoundBlaster::attach(PortBus& bus, uint16_t basePort) {
  bus.attach(basePort, PortCount, *this);
  bus.setFastDsp(uint16_t(basePort + WriteOffset), dsp_);
}

// The DSP comes out of reset with its speaker off and the DAC at rest.
void SoundBlaster::resetDsp() {
  setSpeaker(false);
  dsp_.dacByteNext = false;
  dsp_.rightNext = false;
  dsp_.left = dsp_.right = DacMidpoint;
}

uint8_t SoundBlaster::in8(uint16_t offset) {
  switch (offset) {
    case MixerIndexOffset:
      return mixerIndex_;
    case MixerDataOffset:
      return mixer_[mixerIndex_];
    case ReadDataOffset:
      if (!answerWaiting_) return 0xFF;
      answerWaiting_ = false;
      return ResetAnswer;
    case WriteOffset:
      return pc::detail::DspLatches::Ready;  // always ready for the next byte
    case ReadStatusOffset:
      return answerWaiting_ ? 0xFF : uint8_t(~StatusBit);
    default:
      return 0xFF;
  }
}

void SoundBlaster::out8(uint16_t offset, uint8_t value) {
  switch (offset) {
    case MixerIndexOffset:
      mixerIndex_ = value;
      return;
    case MixerDataOffset:
      writeMixer(value);
      return;
    case ResetOffset:
      // The reset takes effect when the line falls again (write 1, then 0);
      // the DSP then offers AAh at 2XAh.
      if (value & 1) {
        resetHeld_ = true;
      } else if (resetHeld_) {
        resetHeld_ = false;
        resetDsp();
        answerWaiting_ = true;
      }
      return;
    case WriteOffset:
      dspWrite(value);
      return;
    default:
      return;
  }
}

void SoundBlaster::writeMixer(uint8_t value) {
  if (mixerIndex_ == MixerReset) mixer_.fill(0);
  else mixer_[mixerIndex_] = value;
  if (mixerIndex_ == MixerOutputControl) dsp_.rightNext = false;
  dsp_.stereo = mixer_[MixerOutputControl] & MixerStereo;
}

// The direct DAC command and its byte are the latches' (and mostly reach
// them through the bus's fast slot).
void SoundBlaster::dspWrite(uint8_t value) {
  if (dsp_.write(value)) return;
  switch (value) {
    case CommandSpeakerOn:
      setSpeaker(true);
      break;
    case CommandSpeakerOff:
      setSpeaker(false);
      break;
    default:
      break;  // commands the kit does not use
  }
}

// With the speaker off the card adds nothing, whatever its DAC holds.
void SoundBlaster::setSpeaker(bool on) {
  speakerOn_ = on;
  setAtRest(!on);
}

void SoundBlaster::render(int32_t* mix, size_t frames) {
  if (!speakerOn_) return;
  AddHeldLevels(mix, frames, dsp_.left, dsp_.right);
}

}  // namespace emu
