#pragma once

#include <cstdint>
#include <memory>

#include "device_output.h"
#include "mixer.h"
#include "module_blocks.h"
#include "pc/pc.h"
#include "settings.h"

namespace vmk {

// The module kit behind the six operations, on the bound machine. A program
// has one (pc_kit.cpp); tests make their own. One kit plays at a time: the
// interrupt handlers are plain functions and find the playing kit.
class ModuleKit {
 public:
  ModuleKit() = default;
  ~ModuleKit();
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
  static bool MixingHandler();
  static bool CardHandler();

  Settings settings_;
  DeviceOutput output_;
  ModuleBlocks module_;
  std::unique_ptr<Mixer> mixer_;
  bool playing_ = false;
  pc::FarPointer savedTimer_{};
  pc::FarPointer savedCard_{};
  // Timer clocks since the BIOS clock's handler last had its call.
  uint32_t clocksSinceBiosTick_ = 0;
};

}  // namespace vmk
