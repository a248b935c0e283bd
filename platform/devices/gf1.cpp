#include "devices/gf1.h"

namespace emu {

namespace {

// Port offsets from the base port.
constexpr uint16_t MixControlPort = 0x000;
constexpr uint16_t IrqStatusPort = 0x006;
constexpr uint16_t HighWindowBase = 0x100;
constexpr uint16_t VoiceSelectPort = 0x102;
constexpr uint16_t RegisterSelectPort = 0x103;
constexpr uint16_t DataLowPort = 0x104;
constexpr uint16_t DataHighPort = 0x105;
constexpr uint16_t DramPort = 0x107;

// After power-up and after a reset the line input and output are off.
constexpr uint8_t MixControlAtReset = 0x0B;
constexpr uint8_t VoiceIrqSourceNothing = 0xE0;
constexpr uint8_t ReadFlag = 0x80;

enum Register : uint8_t {
  VoiceControl = 0x00,
  Frequency = 0x01,
  LoopStartHigh = 0x02,
  LoopStartLow = 0x03,
  EndHigh = 0x04,
  EndLow = 0x05,
  RampRate = 0x06,
  RampStart = 0x07,
  RampEnd = 0x08,
  Volume = 0x09,
  PositionHigh = 0x0A,
  PositionLow = 0x0B,
  Pan = 0x0C,
  RampControl = 0x0D,
  ActiveVoices = 0x0E,
  VoiceIrqSource = 0x0F,
  DmaControl = 0x41,
  DramAddressLow = 0x43,
  DramAddressHigh = 0x44,
  TimerControl = 0x45,
  SamplingControl = 0x49,
  Reset = 0x4C,
};

uint32_t WithHighWord(uint32_t position, uint16_t word) {
  return (position & 0xFFFF) | (uint32_t(word & 0x1FFF) << 16);
}
uint32_t WithLowWord(uint32_t position, uint16_t word) { return (position & 0xFFFF0000) | word; }

}  // namespace

// The card answers at two windows of its base: P+0..P+0Fh and P+100h..P+107h.
class Gf1::LowWindow final : public PortDevice {
 public:
  explicit LowWindow(Gf1& card) : card_(card) {}
  uint8_t in8(uint16_t offset) override { return card_.readPort(offset); }
  void out8(uint16_t offset, uint8_t value) override { card_.writePort(offset, value); }

 private:
  Gf1& card_;
};

class Gf1::HighWindow final : public PortDevice {
 public:
  explicit HighWindow(Gf1& card) : card_(card) {}
  uint8_t in8(uint16_t offset) override { return card_.readPort(uint16_t(HighWindowBase + offset)); }
  void out8(uint16_t offset, uint8_t value) override {
    card_.writePort(uint16_t(HighWindowBase + offset), value);
  }
  uint16_t in16(uint16_t offset) override {
    if (HighWindowBase + offset == DataLowPort) return card_.readDataWord();
    return PortDevice::in16(offset);
  }
  void out16(uint16_t offset, uint16_t value) override {
    if (HighWindowBase + offset == DataLowPort) card_.writeDataWord(value);
    else PortDevice::out16(offset, value);
  }

 private:
  Gf1& card_;
};

Gf1::Gf1()
    : memory_(MemoryBytes, 0),
      lowWindow_(std::make_unique<LowWindow>(*this)),
      highWindow_(std::make_unique<HighWindow>(*this)) {
  reset();
}

void Gf1::reset() {
  voices_.fill(Gf1Voice{});
  selectedVoice_ = 0;
  selectedRegister_ = 0;
  dataLow_ = 0;
  dramAddress_ = 0;
  resetRegister_ = 0;
  mixControl_ = MixControlAtReset;
  activeVoicesRegister_ = 0;
  activeVoices_ = 14;
  dmaControl_ = 0;
  timerControl_ = 0;
  samplingControl_ = 0;
}

void Gf1::attach(PortBus& bus, uint16_t basePort) {
  bus.attach(basePort, 0x10, *lowWindow_);
  bus.attach(uint16_t(basePort + HighWindowBase), 8, *highWindow_);
}

void Gf1::detach(PortBus& bus) {
  bus.detach(*lowWindow_);
  bus.detach(*highWindow_);
}

uint8_t Gf1::readPort(uint16_t offset) {
  switch (offset) {
    case VoiceSelectPort: return selectedVoice_;
    case RegisterSelectPort: return selectedRegister_;
    case DataLowPort: return uint8_t(readRegister());
    case DataHighPort: return uint8_t(readRegister() >> 8);
    case DramPort: return memory_[dramAddress_ & (MemoryBytes - 1)];
    default: return 0;  // the settle reads of P+0, the interrupt status: nothing pending
  }
}

void Gf1::writePort(uint16_t offset, uint8_t value) {
  switch (offset) {
    case MixControlPort: mixControl_ = value; break;
    case VoiceSelectPort: selectedVoice_ = value & 0x1F; break;
    case RegisterSelectPort:
      selectedRegister_ = value;
      dataLow_ = 0;
      break;
    case DataLowPort: dataLow_ = value; break;
    case DataHighPort: writeRegister(uint16_t(dataLow_ | (value << 8))); break;
    case DramPort: memory_[dramAddress_ & (MemoryBytes - 1)] = value; break;
    default: break;
  }
}

uint16_t Gf1::readDataWord() { return readRegister(); }
void Gf1::writeDataWord(uint16_t value) { writeRegister(value); }

// An 8-bit register takes the high byte of the data word: the byte at P+105h,
// or the high byte of a word at P+104h.
void Gf1::writeRegister(uint16_t data) {
  uint8_t high = uint8_t(data >> 8);
  Gf1Voice& voice = voices_[selectedVoice_];
  switch (selectedRegister_) {
    case VoiceControl: voice.control = high & 0x7F; break;
    case Frequency: voice.frequency = data; break;
    case LoopStartHigh: voice.loopStart = WithHighWord(voice.loopStart, data); break;
    case LoopStartLow: voice.loopStart = WithLowWord(voice.loopStart, data & 0xFFE0); break;
    case EndHigh: voice.end = WithHighWord(voice.end, data); break;
    case EndLow: voice.end = WithLowWord(voice.end, data & 0xFFE0); break;
    case RampRate: voice.rampRate = high; break;
    case RampStart: voice.rampStart = high; break;
    case RampEnd: voice.rampEnd = high; break;
    case Volume: voice.volume = data; break;
    case PositionHigh: voice.position = WithHighWord(voice.position, data); break;
    case PositionLow: voice.position = WithLowWord(voice.position, data); break;
    case Pan: voice.pan = high & 0x0F; break;
    case RampControl:
      voice.rampControl = high & 0x7F;
      voice.rampCountdown = 0;
      break;
    case ActiveVoices: {
      activeVoicesRegister_ = high;
      uint16_t count = uint16_t((high & 0x1F) + 1);
      activeVoices_ = count < 14 ? 14 : count;
      break;
    }
    case DmaControl: dmaControl_ = high; break;
    case DramAddressLow: dramAddress_ = (dramAddress_ & 0xFF0000) | data; break;
    case DramAddressHigh: dramAddress_ = (dramAddress_ & 0xFFFF) | (uint32_t(high) << 16); break;
    case TimerControl: timerControl_ = high; break;
    case SamplingControl: samplingControl_ = high; break;
    case Reset: {
      if ((high & 0x01) == 0) {
        // Holding the synthesiser in reset stops every voice and ramp and
        // silences it; addresses and rates stay as they were.
        for (Gf1Voice& each : voices_) {
          each.control = Gf1Stopped;
          each.rampControl = Gf1Stopped;
          each.volume = 0;
          each.pan = 7;
        }
        mixControl_ = MixControlAtReset;
      }
      resetRegister_ = high;
      break;
    }
    default: break;
  }
}

// Voice registers read through their number plus 80h, global ones through
// their own number. 8-bit values come back in the high byte.
uint16_t Gf1::readRegister() {
  const Gf1Voice& voice = voices_[selectedVoice_];
  auto asHigh = [](uint8_t value) { return uint16_t(value << 8); };
  switch (selectedRegister_) {
    case ReadFlag | VoiceControl: return asHigh(voice.control);
    case ReadFlag | Frequency: return voice.frequency;
    case ReadFlag | LoopStartHigh: return uint16_t(voice.loopStart >> 16);
    case ReadFlag | LoopStartLow: return uint16_t(voice.loopStart);
    case ReadFlag | EndHigh: return uint16_t(voice.end >> 16);
    case ReadFlag | EndLow: return uint16_t(voice.end);
    case ReadFlag | RampRate: return asHigh(voice.rampRate);
    case ReadFlag | RampStart: return asHigh(voice.rampStart);
    case ReadFlag | RampEnd: return asHigh(voice.rampEnd);
    case ReadFlag | Volume: return voice.volume;
    case ReadFlag | PositionHigh: return uint16_t(voice.position >> 16);
    case ReadFlag | PositionLow: return uint16_t(voice.position);
    case ReadFlag | Pan: return asHigh(voice.pan);
    case ReadFlag | RampControl: return asHigh(voice.rampControl);
    case ReadFlag | ActiveVoices: return asHigh(uint8_t(activeVoicesRegister_ | 0xC0));
    case ReadFlag | VoiceIrqSource: return asHigh(uint8_t(VoiceIrqSourceNothing | selectedVoice_));
    case DmaControl: return asHigh(dmaControl_);
    case DramAddressLow: return uint16_t(dramAddress_);
    case DramAddressHigh: return asHigh(uint8_t(dramAddress_ >> 16));
    case TimerControl: return asHigh(timerControl_);
    case SamplingControl: return asHigh(samplingControl_);
    case Reset: return asHigh(resetRegister_);
    default: return 0;
  }
}

}  // namespace emu
