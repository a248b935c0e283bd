#include "machine.h"

#include <algorithm>
#include <cassert>

namespace emu {

namespace {

Machine* bound = nullptr;

constexpr pc::FarPointer IretEntry{0xFF53, 0xF000};
constexpr pc::FarPointer EndOfInterruptEntry{0xFF23, 0xF000};
constexpr uint16_t ProgramEntrySegment = 0xF800;
constexpr uint16_t ProgramEntrySpacing = 16;
constexpr uint32_t TicksPerDay = 0x1800B0;
constexpr uint32_t Cpu386Hz = 33000000;

uint32_t LinearAddress(pc::FarPointer p) { return Memory::linear(p.segment, p.offset); }

bool BiosTimer() {
  Machine& machine = BoundMachine();
  Memory& memory = machine.memory();
  uint32_t ticks = memory.read32(Memory::linear(0x40, 0x6C)) + 1;
  if (ticks >= TicksPerDay) {
    ticks = 0;
    memory.write8(Memory::linear(0x40, 0x70), 1);
  }
  memory.write32(Memory::linear(0x40, 0x6C), ticks);
  machine.ports().out8(0x20, 0x20);
  return false;
}

bool EndOfInterrupt() {
  BoundMachine().ports().out8(0x20, 0x20);
  return false;
}

bool InterruptReturn() { return false; }

}  // namespace

Machine::Machine(const Profile& profile)
    : profile_(profile),
      pic_([this] { deliverPending(); }),
      pit_(now_),
      vga_([this] {
        if (host_) host_->waitForRetrace(*this);
      }),
      mouse_(profile.mouse),
      dosMemory_(uint16_t(0xA000 - profile.memoryKb * 64u), 0xA000),
      files_(memory_, host_) {
  ports_.attach(0x20, 2, pic_);
  ports_.attach(0x40, 4, pit_);
  ports_.attach(0x61, 1, systemPort_);
  if (profile_.vga) ports_.attach(Vga::FirstPort, Vga::PortCount, vga_);
  vga_.reset();
  installBios();
}

Machine::~Machine() = default;

void Machine::installBios() {
  biosEntries_ = {{{LinearAddress(BiosTimerEntry), {BiosTimer, {}}},
                   {LinearAddress(IretEntry), {InterruptReturn, {}}},
                   {LinearAddress(EndOfInterruptEntry), {EndOfInterrupt, {}}}}};
  for (int vector = 0; vector < 256; ++vector) {
    pc::FarPointer entry = IretEntry;
    if (vector == 8) entry = BiosTimerEntry;
    else if (vector > 8 && vector < 16) entry = EndOfInterruptEntry;
    memory_.write16(uint32_t(vector) * 4, entry.offset);
    memory_.write16(uint32_t(vector) * 4 + 2, entry.segment);
  }
  // The BIOS data area lists the parallel ports it found.
  memory_.write16(Memory::linear(0x40, 0x08), ParallelPorts[0]);
  memory_.write16(Memory::linear(0x40, 0x0A), ParallelPorts[1]);
  memory_.write16(Memory::linear(0x40, 0x13), uint16_t(640));
}

// ---- Time

void Machine::advanceTo(Ticks target) {
  while (now_ < target) {
    Ticks next = target;
    auto due = pit_.nextInterrupt();
    if (due && *due < next) next = std::max(*due, now_);
    renderSound(now_, next);
    now_ = next;
    if (due && *due <= now_) {
      pit_.interruptTaken();
      pic_.raise(0);
      deliverPending();
    }
  }
}

void Machine::renderSound(Ticks from, Ticks to) {
  size_t frames = size_t(FramesBefore(to) - FramesBefore(from));
  if (mix_.size() < frames * 2) mix_.resize(frames * 2);
  lastStretchStart_ = from;
  // Sources see every stretch of time, even one that ends no frame: the
  // speaker takes note of each pulse a program starts.
  for (SoundSource* source : soundSources_)
    if (!source->atRest()) source->render(mix_.data(), frames);
  if (frames != 0 && recording_) {
    size_t start = sound_.size();
    sound_.resize(start + frames * 2);
    for (size_t i = 0; i < frames * 2; ++i)
      sound_[start + i] = int16_t(std::clamp(mix_[i], -32768, 32767));
  }
  // Zeroed for the next stretch now rather than just before the sources add
  // to it: the fill's last stores would hold up their first loads. Most
  // stretches end a frame or two, cleared by stores of a fixed size rather
  // than a call.
  if (frames <= ShortStretchFrames) std::fill_n(mix_.begin(), 2 * ShortStretchFrames, 0);
  else std::fill_n(mix_.begin(), frames * 2, 0);
}

void Machine::addSoundSource(SoundSource& source) { soundSources_.push_back(&source); }

void Machine::removeSoundSource(SoundSource& source) {
  std::erase(soundSources_, &source);
}

size_t Machine::takeSound(int16_t* stereo, size_t maxFrames) {
  size_t frames = std::min(maxFrames, soundFramesAvailable());
  std::copy_n(sound_.begin(), frames * 2, stereo);
  sound_.erase(sound_.begin(), sound_.begin() + long(frames * 2));
  return frames;
}

// ---- Interrupts

void Machine::setInterruptFlag(bool enabled) {
  interruptFlag_ = enabled;
  flags_ = uint16_t(enabled ? flags_ | pc::InterruptFlag : flags_ & ~pc::InterruptFlag);
  if (enabled) deliverPending();
}

// A handler that is hooked again (a player started a second time) takes its
// old entry back with the new chain target, as on the real-mode target, so
// that a machine used for many runs keeps one entry per handler.
pc::FarPointer Machine::makeInterruptEntry(pc::InterruptHandler handler, pc::FarPointer chainTo) {
  for (size_t index = 0; index < programEntries_.size(); ++index) {
    Entry& made = programEntries_[index];
    if (made.handler != handler) continue;
    made.chainTo = chainTo;
    return {uint16_t(index * ProgramEntrySpacing), ProgramEntrySegment};
  }
  pc::FarPointer entry{nextEntryOffset_, ProgramEntrySegment};
  size_t index = nextEntryOffset_ / ProgramEntrySpacing;
  nextEntryOffset_ = uint16_t(nextEntryOffset_ + ProgramEntrySpacing);
  // After 4096 entries the offsets come round again and replace the first.
  if (index == programEntries_.size()) programEntries_.push_back({handler, chainTo});
  else programEntries_[index] = {handler, chainTo};
  return entry;
}

const Machine::Entry* Machine::findEntry(pc::FarPointer entry) const {
  uint32_t linear = LinearAddress(entry);
  uint32_t offset = linear - LinearAddress({0, ProgramEntrySegment});  // wraps for addresses below
  if (offset % ProgramEntrySpacing == 0 && offset / ProgramEntrySpacing < programEntries_.size())
    return &programEntries_[offset / ProgramEntrySpacing];
  for (const auto& [address, bios] : biosEntries_)
    if (address == linear) return &bios;
  return nullptr;
}

void Machine::deliverPending() {
  while (interruptFlag_) {
    int line = pic_.pending();
    if (line < 0) return;
    uint8_t vector = pic_.acknowledge(line);
    invoke(pc::GetVector(vector));
  }
}

// The processor clears IF on entry and IRET restores it. A vector that points
// at no known code runs nothing.
void Machine::invoke(pc::FarPointer entry) {
  bool savedFlag = interruptFlag_;
  interruptFlag_ = false;
  for (;;) {
    const Entry* found = findEntry(entry);
    if (!found) break;
    Entry current = *found;
    if (!current.handler()) break;
    entry = current.chainTo;
  }
  interruptFlag_ = savedFlag;
  flags_ = uint16_t(savedFlag ? flags_ | pc::InterruptFlag : flags_ & ~pc::InterruptFlag);
}

// ---- Processor

uint16_t Machine::readFlags() const { return flags_; }

// Bits 12-15 tell the processors apart: an 8086 keeps them set, a 286 in real
// mode keeps them clear, a 386 lets 12-14 be written.
void Machine::writeFlags(uint16_t flags) {
  constexpr uint16_t arithmetic = 0x0FD5;
  switch (profile_.cpu) {
    case CpuClass::Cpu8086:
      flags_ = uint16_t((flags & arithmetic) | 0xF002);
      break;
    case CpuClass::Cpu286:
      flags_ = uint16_t((flags & arithmetic) | 0x0002);
      break;
    case CpuClass::Cpu386:
      flags_ = uint16_t((flags & 0x7FD5) | 0x0002);
      break;
  }
  interruptFlag_ = flags_ & pc::InterruptFlag;
  if (interruptFlag_) deliverPending();
}

// The 8086 has no machine status word; its real-mode answer is all clear.
uint16_t Machine::machineStatusWord() const {
  if (profile_.cpu == CpuClass::Cpu8086) return 0;
  return uint16_t(0xFFF0 | (profile_.v86 ? 1 : 0));
}

void Machine::spendCycles(uint32_t cycles386) {
  Ticks ticks = Ticks(cycles386) * PitClockHz / Cpu386Hz;
  if (host_) host_->spend(*this, ticks);
  else advanceBy(ticks);
}

// ---- Video

void Machine::setVideoMode(uint8_t mode) {
  if (mode != 0x13 && mode != 0x03) return;
  // The host sees the change first, while the old screen is still there.
  if (host_) host_->videoModeChanged(mode);
  videoMode_ = mode;
  if (mode == 0x13) {
    memory_.fill(ScreenAddress, 0, 0x10000);
    retraces_ = 0;
    modeSetTime_ = now_;
  } else {
    memory_.fill(0xB8000, 0, 4000);
  }
  vga_.setDefaultPalette();
  mouse_.videoModeChanged(mode);
}

Ticks Machine::nextRetraceTime() const {
  uint64_t k = retraces_ + 1;
  return modeSetTime_ + (k * PitClockHz + Vga::RetraceHz - 1) / Vga::RetraceHz;
}

// ---- Programs

uint16_t Machine::loadProgram(std::span<const uint8_t> image, std::span<const uint32_t> relocations,
                              const std::string& commandTail) {
  uint32_t imageParagraphs = (uint32_t(image.size()) + 15) / 16;
  uint16_t largest = dosMemory_.largestFree();
  if (16 + imageParagraphs > largest) return pc::dos::InsufficientMemory;
  uint16_t psp = 0;
  uint16_t unused = 0;
  // DOS hands a program the largest block there is.
  if (uint16_t error = dosMemory_.allocate(largest, psp, unused)) return error;
  programSegment_ = psp;

  uint32_t base = Memory::linear(psp, 0);
  memory_.fill(base, 0, 256);
  memory_.write8(base, 0xCD);  // INT 20h
  memory_.write8(base + 1, 0x20);
  memory_.write16(base + 2, uint16_t(psp + largest));
  size_t length = std::min<size_t>(commandTail.size(), 126);
  memory_.write8(base + 0x80, uint8_t(length));
  memory_.store(base + 0x81, commandTail.data(), uint32_t(length));
  memory_.write8(base + 0x81 + uint32_t(length), 0x0D);

  uint16_t imageSegment = uint16_t(psp + 0x10);
  uint32_t imageBase = Memory::linear(imageSegment, 0);
  memory_.store(imageBase, image.data(), uint32_t(image.size()));
  for (uint32_t offset : relocations) {
    assert(offset + 1u < image.size());
    memory_.write16(imageBase + offset, uint16_t(memory_.read16(imageBase + offset) + imageSegment));
  }
  return 0;
}

// ---- Binding

BindScope::BindScope(Machine& machine) : previous_(bound) {
  bound = &machine;
  pc::detail::memory = machine.memory().data();
  pc::detail::ports = machine.ports().table();
}

BindScope::~BindScope() {
  bound = previous_;
  pc::detail::memory = previous_ ? previous_->memory().data() : nullptr;
  pc::detail::ports = previous_ ? previous_->ports().table() : nullptr;
}

Machine& BoundMachine() {
  assert(bound && "no machine bound");
  return *bound;
}

}  // namespace emu
