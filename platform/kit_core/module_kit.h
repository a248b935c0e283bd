#pragma once

#include <cstdint>

#include "device_output.h"
#include "mixer.h"
#include "module_blocks.h"
#include "pc/pc.h"
#include "settings.h"
#include "stereo_sample.h"

namespace vmk {

// The module kit behind the six operations, mixing with `mixer`. A program
// has one; tests make their own. One kit plays at a time: the interrupt
// handlers are plain functions and find the playing kit.
class ModuleKit {
 public:
  // Frames mixed ahead of the device; what the timer interrupt has played
  // is mixed anew while it plays the rest.
  static constexpr uint16_t RingFrames = pc::FeedRingFrames;
  // The most that one call mixes of a half, short of catching up.
  static constexpr uint16_t MostFramesAStep = 128;

  explicit ModuleKit(const Mixer& mixer) : mixer_(mixer) {}
  ModuleKit(const ModuleKit&) = delete;
  ModuleKit& operator=(const ModuleKit&) = delete;

  void setupDialog();
  void initDevice();
  // 0, or the DOS error code (InvalidFormat for a file that is not one of
  // the kit's forms).
  uint16_t loadModule(const char* fileName);
  // After a failed load there is nothing to play, and start and stop leave
  // the machine alone.
  void start();
  void stop();
  void release();

  const Settings& settings() const { return settings_; }
  const DeviceOutput& output() const { return output_; }
  bool playing() const { return playing_; }
  const ModuleBlocks& module() const { return module_; }

 private:
  static void piecePlayed(uint16_t first);
  static bool cardHandler();
  void mixFirstHalf(uint16_t most);
  void mixSecondHalf();
  void mixAllOwed();

  const Mixer& mixer_;
  Settings settings_;
  DeviceOutput output_;
  ModuleBlocks module_;
  bool loaded_ = false;
  bool playing_ = false;
  pc::FarPointer savedTimer_{};
  pc::FarPointer savedCard_{};
  uint16_t pieceFrames_ = 0;
  uint16_t mixedTo_ = 0;  // the ring's frame where those still to mix begin
  uint16_t owed_ = 0;  // frames played since they were mixed, from mixedTo_ on
  uint16_t halfMixed_ = 0;  // frames of mixed_ with their first half only
  StereoSample mixed_[MostFramesAStep] = {};
};

}  // namespace vmk
