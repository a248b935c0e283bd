#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "emu/machine.h"
#include "common/options.h"

namespace host {

// The frame options both front ends share: --save-frame, --max-frames and
// --wav. Frame N is the image that the program's N-th frame put on the screen,
// which the display picks up at the next retrace.
class FrameRecorder {
 public:
  explicit FrameRecorder(const Options& options);

  // At each retrace after the machine counted it.
  void retrace(emu::Machine& machine);
  // Before a video mode change: a frame on the screen is still shown.
  void modeChanging(emu::Machine& machine);
  bool limitReached() const { return limitReached_; }

  bool recordingSound() const { return !wavPath_.empty(); }
  void addSound(const int16_t* stereo, size_t frames) { wav_.insert(wav_.end(), stereo, stereo + frames * 2); }

  // Writes what is left; an error text or "".
  std::string finish(emu::Machine& machine);

 private:
  void captureUpTo(emu::Machine& machine, uint32_t frame);

  std::map<uint32_t, std::string> pending_;
  std::optional<uint32_t> maxFrames_;
  std::string wavPath_;
  std::vector<int16_t> wav_;
  std::string failure_;
  bool limitReached_ = false;
};

}  // namespace host
