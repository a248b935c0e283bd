#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "clock.h"
#include "dos_files.h"
#include "dos_memory.h"
#include "host.h"
#include "memory.h"
#include "mouse_driver.h"
#include "pic.h"
#include "pit.h"
#include "port_bus.h"
#include "profile.h"
#include "sound_source.h"
#include "system_port.h"
#include "vga.h"

#include "pc/pc.h"

namespace emu {

// One emulated PC: memory, the port bus with its devices, the interrupt flag
// and the machine clock, DOS, the video BIOS and the mouse driver.
//
// Threads: whoever runs machine code (the program, or a host thread advancing
// the clock) holds lock(). Host waits release it.
class Machine {
 public:
  explicit Machine(const Profile& profile = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const Profile& profile() const { return profile_; }
  void setHost(Host* host) { host_ = host; }
  Host* host() const { return host_; }
  std::recursive_mutex& lock() { return lock_; }

  Memory& memory() { return memory_; }
  PortBus& ports() { return ports_; }
  Pic& pic() { return pic_; }
  Pit& pit() { return pit_; }
  Vga& vga() { return vga_; }
  SystemPort& systemPort() { return systemPort_; }
  MouseDriver& mouse() { return mouse_; }
  DosMemory& dosMemory() { return dosMemory_; }
  DosFiles& files() { return files_; }

  // ---- Time. Runs the machine up to `target`: timer interrupts are taken at
  // their instants and every sound source renders the time in between.
  Ticks now() const { return now_; }
  // Where the latest stretch that the sound sources were shown began.
  Ticks lastStretchStart() const { return lastStretchStart_; }
  void advanceTo(Ticks target);
  void advanceBy(Ticks delta) { advanceTo(now_ + delta); }

  // ---- Sound output, 16-bit stereo at OutputRateHz.
  void addSoundSource(SoundSource& source);
  void removeSoundSource(SoundSource& source);
  // While recording, rendered frames collect until taken; otherwise they are dropped.
  void setSoundRecording(bool on) { recording_ = on; }
  size_t soundFramesAvailable() const { return sound_.size() / 2; }
  size_t takeSound(int16_t* stereo, size_t maxFrames);

  // ---- Interrupts.
  bool interruptFlag() const { return interruptFlag_; }
  void setInterruptFlag(bool enabled);
  pc::FarPointer makeInterruptEntry(pc::InterruptHandler handler, pc::FarPointer chainTo);
  // Runs the handler chain that a vector points at, as the processor would.
  void invoke(pc::FarPointer entry);
  // The BIOS's own timer handler: counts the time-of-day ticks.
  static constexpr pc::FarPointer BiosTimerEntry{0xFEA5, 0xF000};
  uint32_t timeOfDayTicks() const { return memory_.read32(Memory::linear(0x40, 0x6C)); }

  // ---- Processor.
  uint16_t readFlags() const;
  void writeFlags(uint16_t flags);
  uint16_t machineStatusWord() const;
  void spendCycles(uint32_t cycles386);

  // ---- Video.
  void setVideoMode(uint8_t mode);
  uint8_t videoMode() const { return videoMode_; }
  // Retraces counted from the last switch to mode 13h; the host calls
  // retraceReached() at each one.
  uint32_t retraceCount() const { return retraces_; }
  Ticks nextRetraceTime() const;
  void retraceReached() { ++retraces_; }
  // The parallel ports the BIOS lists (LPT1, LPT2).
  static constexpr uint16_t ParallelPorts[] = {0x378, 0x278};
  static constexpr uint32_t ScreenAddress = 0xA0000;
  static constexpr uint32_t ScreenBytes = 64000;

  // ---- Programs. Loads an image after a program segment prefix into the
  // largest free block, applies its segment relocations and stores the
  // command tail. Returns 0 or the DOS error code.
  uint16_t loadProgram(std::span<const uint8_t> image, std::span<const uint32_t> relocations,
                       const std::string& commandTail);
  uint16_t programSegment() const { return programSegment_; }

 private:
  void deliverPending();
  void renderSound(Ticks from, Ticks to);
  void installBios();

  Profile profile_;
  Host* host_ = nullptr;
  std::recursive_mutex lock_;
  Ticks now_ = 0;

  Memory memory_;
  PortBus ports_;
  Pic pic_;
  Pit pit_;
  Vga vga_;
  SystemPort systemPort_;
  MouseDriver mouse_;
  DosMemory dosMemory_;
  DosFiles files_;

  bool interruptFlag_ = true;
  uint16_t flags_ = 0x0202;
  struct Entry {
    pc::InterruptHandler handler;
    pc::FarPointer chainTo;
  };
  // The code an entry address runs, found without a search: the BIOS's own
  // few, and the program's, the k-th made at ProgramEntrySegment:16k.
  const Entry* findEntry(pc::FarPointer entry) const;
  std::array<std::pair<uint32_t, Entry>, 3> biosEntries_{};  // by linear address
  std::vector<Entry> programEntries_;
  uint16_t nextEntryOffset_ = 0;

  std::vector<SoundSource*> soundSources_;
  // Zero between stretches; never shorter than a short stretch's frames.
  static constexpr size_t ShortStretchFrames = 2;
  std::vector<int32_t> mix_ = std::vector<int32_t>(2 * ShortStretchFrames);
  Ticks lastStretchStart_ = 0;
  std::vector<int16_t> sound_;
  bool recording_ = false;

  uint8_t videoMode_ = 3;
  uint32_t retraces_ = 0;
  Ticks modeSetTime_ = 0;
  uint16_t programSegment_ = 0;
};

// Makes `machine` the PC that the pc:: functions reach, for the scope's life.
class BindScope {
 public:
  explicit BindScope(Machine& machine);
  ~BindScope();
  BindScope(const BindScope&) = delete;
  BindScope& operator=(const BindScope&) = delete;

 private:
  Machine* previous_;
};

Machine& BoundMachine();

}  // namespace emu
