#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "emu/machine.h"
#include "wav_writer.h"
#include "common/options.h"

namespace host {

// The frame options every graphics front end takes: --save-frame,
// --max-frames and --wav. Frame N is the image that the program's N-th frame put on the screen,
// which the display picks up at the next retrace.
class FrameRecorder {
 public:
  explicit FrameRecorder(const Options& options);

  // At each retrace after the machine counted it.
  void retrace(emu::Machine& machine);
  // Before a video mode change: a frame on the screen is still shown.
  void modeChanging(emu::Machine& machine);
  bool limitReached() const { return limitReached_; }

  bool recordingSound() const { return wav_.has_value(); }
  // The sound as it is made goes straight to the WAV file.
  void addSound(const int16_t* stereo, size_t frames) {
    if (wav_) wav_->add(stereo, frames);
  }
  // Takes all the sound the machine has made so far.
  void takeSound(emu::Machine& machine);

  // Writes what is left; an error text or "".
  std::string finish(emu::Machine& machine);

 private:
  void captureUpTo(emu::Machine& machine, uint32_t frame);

  std::map<uint32_t, std::string> pending_;
  std::optional<uint32_t> maxFrames_;
  std::optional<files::WavWriter> wav_;
  std::vector<int16_t> sound_;  // takeSound's block
  std::string failure_;
  bool limitReached_ = false;
};

}  // namespace host
