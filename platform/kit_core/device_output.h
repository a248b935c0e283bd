#pragma once

#include <cstdint>

#include "settings.h"
#include "stereo_sample.h"

namespace vmk {

// 8-bit DAC values from the mixer's 16-bit samples: the top byte, offset to
// the unsigned range, 80h at rest.
constexpr uint8_t DacValue(int16_t sample) { return uint8_t((sample >> 8) + 0x80); }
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

// What one timer interrupt sends to the device, ready for its ports: the
// DAC byte of each side (a mono device takes the first), or the speaker's
// count.
struct DeviceFrame {
  uint8_t first;
  uint8_t second;
};

// The output routines of the eight devices, through their ports only. The
// mixed samples become device frames where they are mixed, so that the
// timer interrupt only sends them.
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
  // The frames that `count` mixed samples become on this device.
  void encode(const StereoSample* samples, DeviceFrame* frames, uint16_t count) const;
  // One frame, on every timer interrupt.
  void write(DeviceFrame frame) const { writer_(*this, frame); }

  bool blasterAnswered() const { return blasterAnswered_; }

 private:
  // One writer per kind of device, chosen by init; a device that is not
  // there gets the one that writes nothing.
  using Writer = void (*)(const DeviceOutput&, DeviceFrame);
  static void writeNothing(const DeviceOutput&, DeviceFrame) {}
  static void writeDac(const DeviceOutput& output, DeviceFrame frame);
  static void writeDacPair(const DeviceOutput& output, DeviceFrame frame);
  static void writeStereoDac(const DeviceOutput& output, DeviceFrame frame);
  static void writeBlaster(const DeviceOutput& output, DeviceFrame frame);
  static void writeBlasterPro(const DeviceOutput& output, DeviceFrame frame);
  static void writeSpeaker(const DeviceOutput& output, DeviceFrame frame);
  Writer chooseWriter() const;
  void writeDsp(uint8_t value) const;

  Settings settings_;
  Writer writer_ = writeNothing;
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
