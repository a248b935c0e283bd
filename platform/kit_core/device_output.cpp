#include "device_output.h"

#include "pc/pc.h"

namespace vmk {

namespace {

// The parallel ports that the BIOS found.
constexpr uint16_t BiosDataSegment = 0x40;
constexpr uint16_t Lpt1Entry = 0x08;
constexpr uint16_t Lpt2Entry = 0x0A;
// A parallel port: data lines, then status, then control. A stereo
// Soundplayer takes the data into its left latch while Strobe (control bit 0)
// is raised and into its right one while Auto Feed (bit 1) is.
constexpr uint16_t LptControl = 2;
constexpr uint8_t SelectLeft = 0x01;
constexpr uint8_t SelectRight = 0x02;
constexpr uint8_t SelectLines = SelectLeft | SelectRight;
constexpr uint8_t DacAtRest = 0x80;

// The Sound Blaster's DSP and mixer, from its base port.
constexpr uint16_t MixerIndex = 0x4;
constexpr uint16_t MixerData = 0x5;
constexpr uint16_t DspReset = 0x6;
constexpr uint16_t DspReadData = 0xA;
constexpr uint16_t DspWrite = 0xC;  // reads: bit 7 set while the DSP is busy
constexpr uint16_t DspReadStatus = 0xE;  // bit 7 set while a byte waits at 2XAh
constexpr uint8_t DspStatusBit = 0x80;
constexpr uint8_t DspResetAnswer = 0xAA;
constexpr uint8_t DspDirectDac = 0x10;
constexpr uint8_t DspSpeakerOn = 0xD1;
constexpr uint8_t DspSpeakerOff = 0xD3;
constexpr uint8_t MixerOutputControl = 0x0E;
constexpr uint8_t MixerStereo = 0x02;
// A 386 at 33 MHz needs 3 us for the DSP's reset pulse. The DSP answers a
// reset within some 100 us, which a fast processor (or DOSBox at 100000
// cycles, whose reads near the end of its time slice take no time) spends
// on far more than a few status reads: the wait is bounded by 1024 reads,
// at least 1 ms on an ISA bus. A byte is taken within a few reads.
constexpr uint32_t ResetPulseCycles = 100;
constexpr int ResetAnswerPolls = 1024;
constexpr int DspPolls = 64;

// Timer channel 2 and the speaker gate.
constexpr uint16_t TimerControl = 0x43;
constexpr uint16_t Timer2Data = 0x42;
constexpr uint8_t Timer2OneShotLowByte = 0x90;  // channel 2, low byte only, mode 0
constexpr uint16_t SystemPort = 0x61;
constexpr uint8_t SpeakerGate = 0x03;  // timer 2 gate and speaker data

bool ResetDsp(uint16_t base) {
  pc::Out8(uint16_t(base + DspReset), 1);
  pc::SpendProcessorCycles(ResetPulseCycles);
  pc::Out8(uint16_t(base + DspReset), 0);
  for (int i = 0; i < ResetAnswerPolls; ++i)
    if (pc::In8(uint16_t(base + DspReadStatus)) & DspStatusBit)
      return pc::In8(uint16_t(base + DspReadData)) == DspResetAnswer;
  return false;
}

bool IsParallelDevice(SoundDevice device) {
  return !UsesBlaster(device) && device != SoundDevice::Speaker;
}

void WriteDac(uint16_t port, uint8_t value) {
  if (port) pc::Out8(port, value);
}

// The DAC bytes of one side of `count` samples into every frame's byte at
// `to`. On a 386 eight at a time: the DAC value is the high byte with the
// sign bit flipped.
void PutSide(const StereoSample* samples, int16_t StereoSample::*side, uint8_t* to, uint16_t count) {
  uint16_t i = 0;
#if MAG_SYSTEM16
  if (uint16_t eights = uint16_t(count & ~7u)) {
    uint32_t from = reinterpret_cast<uint32_t>(&(samples->*side)) + 1;  // the high byte
    uint32_t at = reinterpret_cast<uint32_t>(to);
    uint32_t last = from + 4u * eights;
    asm volatile(
        "1:\n\t"
        ".irp frame, 0, 4, 8, 12, 16, 20, 24, 28\n\t"
        "movb \\frame(%%si), %%al\n\t"
        "xorb $0x80, %%al\n\t"
        "movb %%al, \\frame(%%di)\n\t"
        ".endr\n\t"
        "addw $32, %%si\n\t"
        "addw $32, %%di\n\t"
        "cmpw %w[last], %%si\n\t"
        "jb 1b"
        : "+S"(from), "+D"(at)
        : [last] "r"(last)
        : "eax", "memory", "cc");
    i = eights;
  }
#endif
  for (; i < count; ++i)
    to[i * pc::FeedFrameBytes] = DacValue(samples[i].*side);
}

uint8_t ReadControl(uint16_t port) { return port ? pc::In8(uint16_t(port + LptControl)) : 0; }

void WriteControl(uint16_t port, uint8_t value) {
  if (port) pc::Out8(uint16_t(port + LptControl), value);
}

}  // namespace

void DeviceOutput::init(const Settings& settings) {
  settings_ = settings;
  blasterAnswered_ = false;
  lpt1_ = pc::ReadWord(BiosDataSegment, Lpt1Entry);
  lpt2_ = pc::ReadWord(BiosDataSegment, Lpt2Entry);
  if (IsParallelDevice(settings.device)) {
    lpt1Control_ = ReadControl(lpt1_);
    lpt2Control_ = ReadControl(lpt2_);
  }
  switch (settings.device) {
    case SoundDevice::DacPairLpt1Lpt2:
      // Plain DACs ignore these lines; a stereo Soundplayer in either port
      // then plays only its own side.
      WriteControl(lpt1_, uint8_t((lpt1Control_ & ~SelectLines) | SelectLeft));
      WriteControl(lpt2_, uint8_t((lpt2Control_ & ~SelectLines) | SelectRight));
      break;
    case SoundDevice::SoundBlaster:
    case SoundDevice::SoundBlasterPro:
      blasterAnswered_ = ResetDsp(settings.blasterPort);
      if (blasterAnswered_ && settings.device == SoundDevice::SoundBlasterPro) {
        pc::Out8(uint16_t(settings.blasterPort + MixerIndex), MixerOutputControl);
        blasterOutputControl_ = pc::In8(uint16_t(settings.blasterPort + MixerData));
        pc::Out8(uint16_t(settings.blasterPort + MixerData), uint8_t(blasterOutputControl_ | MixerStereo));
      }
      break;
    case SoundDevice::Speaker:
      pc::Out8(TimerControl, Timer2OneShotLowByte);
      break;
    default:
      break;
  }
  bool second = settings.device == SoundDevice::DacLpt2 || settings.device == SoundDevice::StereoDacLpt2;
  dacPort_ = second ? lpt2_ : lpt1_;
  dacControl_ = second ? lpt2Control_ : lpt1Control_;
  lines_ = uint8_t(dacControl_ & ~SelectLines);
  choosePorts();
}

void DeviceOutput::start() {
  if (UsesBlaster(settings_.device) && blasterAnswered_) writeDsp(DspSpeakerOn);
  if (settings_.device == SoundDevice::Speaker) pc::Out8(SystemPort, uint8_t(pc::In8(SystemPort) | SpeakerGate));
}

void DeviceOutput::stop() {
  if (IsParallelDevice(settings_.device)) {
    const uint16_t ports[] = {lpt1_, lpt2_};
    for (uint16_t port : ports) {
      WriteControl(port, uint8_t(ReadControl(port) | SelectLines));
      WriteDac(port, DacAtRest);
    }
    WriteControl(lpt1_, lpt1Control_);
    WriteControl(lpt2_, lpt2Control_);
  } else if (UsesBlaster(settings_.device) && blasterAnswered_) {
    ResetDsp(settings_.blasterPort);
    writeDsp(DspSpeakerOff);
    if (settings_.device == SoundDevice::SoundBlasterPro) {
      pc::Out8(uint16_t(settings_.blasterPort + MixerIndex), MixerOutputControl);
      pc::Out8(uint16_t(settings_.blasterPort + MixerData), blasterOutputControl_);
    }
  } else if (settings_.device == SoundDevice::Speaker) {
    pc::Out8(SystemPort, uint8_t(pc::In8(SystemPort) & ~SpeakerGate));
  }
}

void DeviceOutput::prepareRing(uint8_t* frames, uint16_t count) const {
  uint8_t first = 0, third = 0;
  switch (settings_.device) {
    case SoundDevice::SoundBlaster:
    case SoundDevice::SoundBlasterPro:
      first = third = DspDirectDac;
      break;
    case SoundDevice::StereoDacLpt1:
    case SoundDevice::StereoDacLpt2:
      first = uint8_t(lines_ | SelectLeft);
      third = uint8_t(lines_ | SelectRight);
      break;
    default:
      return;
  }
  for (uint16_t i = 0; i < count; ++i, frames += pc::FeedFrameBytes) {
    frames[0] = first;
    frames[2] = third;
  }
}

// The DAC bytes go to the frames' bytes at `at`; whatever else a frame holds
// the ring keeps from prepareRing.
void DeviceOutput::encode(const StereoSample* samples, uint8_t* frames, uint16_t count) const {
  switch (settings_.device) {
    // A mono device's frames carry the MonoSample in `left` (Mixer::load).
    case SoundDevice::DacLpt1:
    case SoundDevice::DacLpt2:
      PutSide(samples, &StereoSample::left, frames, count);
      break;
    case SoundDevice::SoundBlaster:
      PutSide(samples, &StereoSample::left, frames + 1, count);
      break;
    case SoundDevice::Speaker:
      for (uint16_t i = 0; i < count; ++i, frames += pc::FeedFrameBytes)
        frames[0] = SpeakerCount(DacValue(samples[i].left), settings_.timerDivisor);
      break;
    case SoundDevice::DacPairLpt1Lpt2:
      // Without LPT1 the right side is the frame's only byte.
      if (lpt1_) {
        PutSide(samples, &StereoSample::left, frames, count);
        PutSide(samples, &StereoSample::right, frames + 1, count);
      } else {
        PutSide(samples, &StereoSample::right, frames, count);
      }
      break;
    // In stereo the card takes its DAC bytes left, then right, each after
    // its command; a stereo DAC each after its select lines.
    case SoundDevice::StereoDacLpt1:
    case SoundDevice::StereoDacLpt2:
    case SoundDevice::SoundBlasterPro:
      PutSide(samples, &StereoSample::left, frames + 1, count);
      PutSide(samples, &StereoSample::right, frames + 3, count);
      break;
  }
}

void DeviceOutput::feedPorts(pc::SampleFeed& feed) const {
  for (uint8_t k = 0; k < portCount_; ++k) feed.ports[k] = ports_[k];
  feed.portCount = portCount_;
  feed.toDsp = UsesBlaster(settings_.device);
}

void DeviceOutput::choosePorts() {
  portCount_ = 0;
  uint16_t dsp = uint16_t(settings_.blasterPort + DspWrite);
  switch (settings_.device) {
    case SoundDevice::DacLpt1:
    case SoundDevice::DacLpt2:
      if (dacPort_) addPort(dacPort_);
      break;
    case SoundDevice::StereoDacLpt1:
    case SoundDevice::StereoDacLpt2:
      if (!dacPort_) break;
      for (int side = 0; side < 2; ++side) {
        addPort(uint16_t(dacPort_ + LptControl));
        addPort(dacPort_);
      }
      break;
    case SoundDevice::DacPairLpt1Lpt2:
      if (lpt1_) addPort(lpt1_);
      if (lpt2_) addPort(lpt2_);
      break;
    case SoundDevice::SoundBlaster:
    case SoundDevice::SoundBlasterPro:
      if (!blasterAnswered_) break;
      for (int byte = 0; byte < (settings_.device == SoundDevice::SoundBlasterPro ? 4 : 2); ++byte) addPort(dsp);
      break;
    case SoundDevice::Speaker:
      addPort(Timer2Data);
      break;
  }
}

// A DSP that stays busy is given its byte after a bounded wait rather than
// status polls that never end.
void DeviceOutput::writeDsp(uint8_t value) const {
  uint16_t port = uint16_t(settings_.blasterPort + DspWrite);
  for (int i = 0; i < DspPolls && (pc::In8(port) & DspStatusBit); ++i) {
  }
  pc::Out8(port, value);
}

}  // namespace vmk
