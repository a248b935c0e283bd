/*
 * Turns port accesses into changes of the card's voice and global registers. A port write picks a
 * voice, another picks a register number, and the data ports then hand a whole word to
 * writeRegister() or take one from readRegister(), which act on whatever was picked last. The
 * register number, low data byte and card memory address live in latches_, which the bus may also
 * hold as its fast slot. Writes that start or stop a voice also update the sounding_ mask, which
 * the renderer walks to find its work.
 */
#include "devices/gf1.h"

#include "emu/clock.h"

namespace emu {

namespace {

// Port offsets from the base port.
constexpr uint16_t VoiceSelectOffset = 0x102;
constexpr uint16_t RegisterSelectOffset = 0x103;
constexpr uint16_t DataOffset = 0x104;  // P+104h low byte or word, P+105h high byte
constexpr uint16_t DramOffset = 0x107;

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
  DramAddressLow = pc::detail::CardLatches::DramAddressLow,
  DramAddressHigh = pc::detail::CardLatches::DramAddressHigh,
  TimerControl = 0x45,
  SamplingControl = 0x49,
  Reset = 0x4C,
};

// Thirteen bits of the word are kept, so a position stays below 2^29: FFFFh over 00001234h gives
// 1FFF1234h. The renderer relies on that bound to stay inside card memory.
uint32_t WithHighWord(uint32_t position, uint16_t word) {
  return (position & 0xFFFF) | (uint32_t(word & 0x1FFF) << 16);
}
uint32_t WithLowWord(uint32_t position, uint16_t word) { return (position & 0xFFFF0000) | word; }

}  // namespace

// P+0: mix control; its reads are only the driver's settle delay. P+6, the
// interrupt status, has nothing pending. The rest of P+0..P+0Fh (timers, the
// interrupt and DMA latches) is not modelled.
class Gf1::ControlPorts final : public PortDevice {
 public:
  explicit ControlPorts(Gf1& card) : card_(card) {}
  uint8_t in8(uint16_t) override { return 0; }
  void out8(uint16_t offset, uint8_t value) override {
    if (offset == 0) card_.mixControl_ = value;
  }

 private:
  Gf1& card_;
};

class Gf1::VoiceSelectPort final : public PortDevice {
 public:
  explicit VoiceSelectPort(Gf1& card) : card_(card) {}
  uint8_t in8(uint16_t) override { return card_.selectedVoice_; }
  // The mask keeps the number within 0..31, since it indexes voices_ unchecked.
  void out8(uint16_t, uint8_t value) override { card_.selectedVoice_ = value & 0x1F; }

 private:
  Gf1& card_;
};

class Gf1::RegisterSelectPort final : public PortDevice {
 public:
  explicit RegisterSelectPort(Gf1& card) : card_(card) {}
  uint8_t in8(uint16_t) override { return uint8_t(card_.latches_.selectedRegister); }
  void out8(uint16_t, uint8_t value) override {
    card_.latches_.selectedRegister = value;
    // A low byte left from an earlier register must not leak into this one: after a select, 12h
    // written to P+105h alone gives 1200h.
    card_.latches_.dataLow = 0;
  }

 private:
  Gf1& card_;
};

// A word at P+104h is a 16-bit register access; a byte there waits for the
// high byte at P+105h, which completes the access.
class Gf1::DataPorts final : public PortDevice {
 public:
  explicit DataPorts(Gf1& card) : card_(card) {}
  uint8_t in8(uint16_t offset) override {
    // Each byte read fetches the register anew, so the two halves of a word are not latched
    // together. Reading changes nothing, which makes the second fetch harmless.
    uint16_t data = card_.readRegister();
    return uint8_t(offset == 0 ? data : data >> 8);
  }
  void out8(uint16_t offset, uint8_t value) override {
    if (offset == 0) card_.latches_.dataLow = value;
    else card_.writeRegister(uint16_t(card_.latches_.dataLow | (value << 8)));
  }
  uint16_t in16(uint16_t) override { return card_.readRegister(); }
  void out16(uint16_t, uint16_t value) override { card_.writeRegister(value); }

 private:
  Gf1& card_;
};

// Card memory at the address in 43h/44h; the address does not move on.
class Gf1::DramPort final : public PortDevice {
 public:
  explicit DramPort(Gf1& card) : card_(card) {}
  uint8_t in8(uint16_t) override { return card_.memory_[card_.latches_.dramAddress()]; }
  void out8(uint16_t, uint8_t value) override { card_.latches_.writeMemory(value); }

 private:
  Gf1& card_;
};

// The first ratio matches the 14 voices that reset() sets: 617400 / 14 = 44100 card frames a
// second. The port devices only store the reference to the card here, as it is still being built.
Gf1::Gf1()
    : memory_(MemoryBytes + 1 + MemoryReach, 0),
      resampler_(VoiceServiceHz, 14 * OutputRateHz),
      controlPorts_(std::make_unique<ControlPorts>(*this)),
      voiceSelectPort_(std::make_unique<VoiceSelectPort>(*this)),
      registerSelectPort_(std::make_unique<RegisterSelectPort>(*this)),
      dataPorts_(std::make_unique<DataPorts>(*this)),
      dramPort_(std::make_unique<DramPort>(*this)) {
  // The latches point into memory_, so the vector must not be resized after this.
  latches_.memory = memory_.data();
  reset();
}

void Gf1::reset() {
  voices_.fill(Gf1Voice{});
  sounding_ = 0;
  selectedVoice_ = 0;
  // The latches are cleared field by field because their memory pointer and base must survive.
  // Card memory is left alone too, so samples outlast a reset.
  latches_.selectedRegister = 0;
  latches_.dataLow = 0;
  latches_.dramLow = 0;
  latches_.dramHigh = 0;
  resetRegister_ = 0;
  // Bit 1 is set in this value, so lineOutOn() stays false until a write to P+0 clears it.
  mixControl_ = MixControlAtReset;
  activeVoicesRegister_ = 0;
  activeVoices_ = 14;
  dmaControl_ = 0;
  timerControl_ = 0;
  samplingControl_ = 0;
  phase_ = 0;
  resampler_.reset();
}

void Gf1::attach(PortBus& bus, uint16_t basePort) {
  // The first card and base to attach take the fast slot. A further base leaves both the slot and
  // latches_.base as they are and is served by the port devices below.
  if (!bus.fastCard()) {
    latches_.base = basePort;
    bus.setFastCard(&latches_);
  }
  bus.attach(basePort, 0x10, *controlPorts_);
  bus.attach(uint16_t(basePort + VoiceSelectOffset), 1, *voiceSelectPort_);
  bus.attach(uint16_t(basePort + RegisterSelectOffset), 1, *registerSelectPort_);
  bus.attach(uint16_t(basePort + DataOffset), 2, *dataPorts_);
  bus.attach(uint16_t(basePort + DramOffset), 1, *dramPort_);
}

void Gf1::detach(PortBus& bus) {
  // Another card may own the slot, so it is emptied only if it points at this card's latches.
  if (bus.fastCard() == &latches_) bus.setFastCard(nullptr);
  for (PortDevice* device : {controlPorts_.get(), voiceSelectPort_.get(), registerSelectPort_.get(),
                             dataPorts_.get(), dramPort_.get()})
    bus.detach(*device);
}

// An 8-bit register takes the high byte of the data word: the byte at P+105h,
// or the high byte of a word at P+104h.
void Gf1::writeRegister(uint16_t data) {
  uint8_t high = uint8_t(data >> 8);
  Gf1Voice& voice = voices_[selectedVoice_];
  switch (latches_.selectedRegister) {
    case VoiceControl:
      voice.control = high & 0x7F;
      // Must follow the change of control. The renderer visits only voices whose bit is set, so a
      // started voice without its bit would stay silent.
      noteSounding(selectedVoice_);
      break;
    case Frequency: voice.frequency = data; break;
    case LoopStartHigh: voice.loopStart = WithHighWord(voice.loopStart, data); break;
    // Loop start and end drop their low five bits, 1234h becoming 1220h, while the position below
    // keeps all sixteen.
    case LoopStartLow: voice.loopStart = WithLowWord(voice.loopStart, data & 0xFFE0); break;
    case EndHigh: voice.end = WithHighWord(voice.end, data); break;
    case EndLow: voice.end = WithLowWord(voice.end, data & 0xFFE0); break;
    case RampRate: voice.rampRate = high; break;
    case RampStart: voice.rampStart = high; break;
    case RampEnd: voice.rampEnd = high; break;
    case Volume: voice.volume = data; break;
    case PositionHigh: voice.position = WithHighWord(voice.position, data); break;
    case PositionLow: voice.position = WithLowWord(voice.position, data); break;
    // Four bits keep both pan and 15 - pan inside the renderer's table of 16 shares.
    case Pan: voice.pan = high & 0x0F; break;
    case RampControl:
      voice.rampControl = high & 0x7F;
      voice.rampCountdown = 0;
      noteSounding(selectedVoice_);
      break;
    case ActiveVoices: {
      activeVoicesRegister_ = high;
      // The low five bits hold the count less one, and fewer than 14 voices count as 14: CDh gives
      // 14, C0h gives 1 and so 14, DFh gives 32. The renderer's voice mask needs this range of
      // 14..32.
      uint16_t count = uint16_t((high & 0x1F) + 1);
      activeVoices_ = count < 14 ? 14 : count;
      break;
    }
    case DmaControl: dmaControl_ = high; break;
    case DramAddressLow: latches_.dramLow = data; break;
    case DramAddressHigh: latches_.dramHigh = high; break;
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
          // Close to the centre: the left side takes share 8 (47861), the right share 7 (44770).
          each.pan = 7;
        }
        // All voices have just been stopped in both control bytes, so the whole mask can go at
        // once.
        sounding_ = 0;
        mixControl_ = MixControlAtReset;
      }
      // Writing 01h ends the reset, but running() wants bit 1 as well, so voices move only from
      // 03h on.
      resetRegister_ = high;
      break;
    }
    default: break;
  }
}

// A stopped voice whose volume still ramps keeps its bit, as the ramp has to move on. The renderer
// calls this after each voice too, since one can reach its end or finish its ramp there.
void Gf1::noteSounding(uint16_t number) {
  const Gf1Voice& voice = voices_[number];
  uint32_t bit = 1u << number;
  sounding_ = voice.playing() || voice.ramping() ? sounding_ | bit : sounding_ & ~bit;
}

// Voice registers read through their number plus 80h, global ones through
// their own number. 8-bit values come back in the high byte.
uint16_t Gf1::readRegister() {
  const Gf1Voice& voice = voices_[selectedVoice_];
  auto asHigh = [](uint8_t value) { return uint16_t(value << 8); };
  switch (latches_.selectedRegister) {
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
    // The top two bits read as set: 0Dh written comes back as CDh.
    case ReadFlag | ActiveVoices: return asHigh(uint8_t(activeVoicesRegister_ | 0xC0));
    // No interrupt is ever reported; the low five bits carry the selected voice, so voice 3 reads
    // E3h.
    case ReadFlag | VoiceIrqSource: return asHigh(uint8_t(VoiceIrqSourceNothing | selectedVoice_));
    case DmaControl: return asHigh(dmaControl_);
    case DramAddressLow: return uint16_t(latches_.dramLow);
    case DramAddressHigh: return asHigh(uint8_t(latches_.dramHigh));
    case TimerControl: return asHigh(timerControl_);
    case SamplingControl: return asHigh(samplingControl_);
    case Reset: return asHigh(resetRegister_);
    // A voice register selected without the read flag lands here: 0Ah reads 0, 8Ah the position's
    // high word.
    default: return 0;
  }
}

}  // namespace emu
