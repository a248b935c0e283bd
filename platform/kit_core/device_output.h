#pragma once

#include <cstdint>

#include "pc/pc.h"
#include "settings.h"
#include "stereo_sample.h"

namespace vmk {

// 8-bit DAC values from the mixer's 16-bit samples: the top byte, offset to
// the unsigned range, 80h at rest.
constexpr uint8_t DacValue(int16_t sample) { return uint8_t((sample >> 8) + 0x80); }
// What a mono device plays of a stereo frame: the DacValue of its
// MonoSample, which the mixers give a mono device.
constexpr uint8_t MonoDacValue(int16_t left, int16_t right) {
  return uint8_t(((int32_t(left) + right) >> 9) + 0x80);
}
// The speaker plays a value as a pulse: timer channel 2 (one-shot) holds its
// output low for this many clocks of each sample period and high for the
// rest. A period has at most 255 usable clocks (the count is one byte).
constexpr uint8_t SpeakerCount(uint8_t value, uint16_t timerDivisor) {
  uint16_t clocks = timerDivisor < 255 ? timerDivisor : 255;
  return uint8_t(clocks - value * clocks / 256);
}

// The output routines of the eight devices, through their ports only. The
// mixed samples become the frames of the sample feed's ring where they are
// mixed, so that the timer interrupt only sends them (pc::SampleFeed): byte
// k of a frame to the feed's port k, DAC bytes, the speaker's count, and the
// DSP command or the select lines that go before a byte.
class DeviceOutput {
 public:
  // Finds the parallel ports in the BIOS data area, resets the Sound Blaster
  // (and switches the Pro to stereo), or sets timer channel 2 to one-shot.
  void init(const Settings& settings);
  // Switches the card's speaker on, or opens the PC speaker's gate.
  void start();
  // Puts the device back at rest: the DACs at their midpoint and their select
  // lines as found, the card reset with its speaker off and stereo off, the
  // speaker's gate closed.
  void stop();
  // Puts what every frame of the ring sends whatever the sound: the DSP's
  // command, the stereo DAC's select lines.
  void prepareRing(uint8_t* frames, uint16_t count) const;
  // The frames, pc::FeedFrameBytes bytes each, that `count` mixed samples
  // become on this device, in a ring that prepareRing has made ready.
  void encode(const StereoSample* samples, uint8_t* frames, uint16_t count) const;
  // The ports a frame goes to, in its bytes' order; none for a device that
  // is not there.
  void feedPorts(pc::SampleFeed& feed) const;

  bool blasterAnswered() const { return blasterAnswered_; }

 private:
  void choosePorts();
  void addPort(uint16_t port) { ports_[portCount_++] = port; }
  void writeDsp(uint8_t value) const;

  Settings settings_;
  uint16_t ports_[pc::FeedPorts] = {};
  uint8_t portCount_ = 0;
  uint8_t lines_ = 0;  // the stereo DAC's control lines beside its select lines
  uint16_t dacPort_ = 0;  // the one parallel port of devices 1, 2, 7 and 8
  uint8_t dacControl_ = 0;  // its control lines as found
  uint16_t lpt1_ = 0;  // base ports; 0 when the BIOS lists none
  uint16_t lpt2_ = 0;
  uint8_t lpt1Control_ = 0;
  uint8_t lpt2Control_ = 0;
  bool blasterAnswered_ = false;
  uint8_t blasterOutputControl_ = 0;
};

}  // namespace vmk
