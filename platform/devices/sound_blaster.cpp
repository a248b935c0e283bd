#include "sound_blaster.h"

#include "dac_level.h"

namespace emu {

void SoundBlaster::reset() {
  resetHeld_ = false;
  answerWaiting_ = false;
  mixerIndex_ = 0;
  mixer_.fill(0);
  resetDsp();
}

// The DSP comes out of reset with its speaker off and the DAC at rest.
void SoundBlaster::resetDsp() {
  dacByteNext_ = false;
  speakerOn_ = false;
  rightNext_ = false;
  left_ = right_ = DacMidpoint;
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
      return uint8_t(~StatusBit);  // always ready for the next byte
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
      if (mixerIndex_ == MixerReset) {
        mixer_.fill(0);
        return;
      }
      mixer_[mixerIndex_] = value;
      if (mixerIndex_ == MixerOutputControl) rightNext_ = false;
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

void SoundBlaster::dspWrite(uint8_t value) {
  if (dacByteNext_) {
    dacByteNext_ = false;
    directDac(value);
    return;
  }
  switch (value) {
    case CommandDirectDac:
      dacByteNext_ = true;
      break;
    case CommandSpeakerOn:
      speakerOn_ = true;
      break;
    case CommandSpeakerOff:
      speakerOn_ = false;
      break;
    default:
      break;  // commands the kit does not use
  }
}

void SoundBlaster::directDac(uint8_t value) {
  if (!stereo()) {
    left_ = right_ = value;
    return;
  }
  (rightNext_ ? right_ : left_) = value;
  rightNext_ = !rightNext_;
}

void SoundBlaster::render(int32_t* mix, size_t frames) {
  if (!speakerOn_) return;
  AddHeldLevels(mix, frames, left_, right_);
}

}  // namespace emu
