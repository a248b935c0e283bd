/*
 * Saves chosen frames as PNG files and the sound as a WAV file while the machine runs. Frames wait
 * in a map sorted by number until a retrace or a mode change finds them due. A failed image does
 * not stop the recording: the first failure is kept for finish() to return.
 */
#include "frame_recorder.h"

#include "image_files.h"
#include "common/screen.h"

namespace host {

FrameRecorder::FrameRecorder(const Options& options) : maxFrames_(options.maxFrames) {
  for (auto& [frame, path] : options.saveFrames) pending_[frame] = path;
  if (!options.wavPath.empty()) wav_.emplace(options.wavPath, emu::OutputRateHz);
}

void FrameRecorder::takeSound(emu::Machine& machine) {
  sound_.resize(machine.soundFramesAvailable() * 2);
  addSound(sound_.data(), machine.takeSound(sound_.data(), sound_.size() / 2));
}

void FrameRecorder::retrace(emu::Machine& machine) {
  if (machine.videoMode() != 0x13) return;
  uint32_t retrace = machine.retraceCount();
  // Frame N is on the screen until the next retrace, so frame 30 is saved at retrace 31.
  captureUpTo(machine, retrace - 1);
  if (maxFrames_ && retrace >= *maxFrames_) limitReached_ = true;
}

void FrameRecorder::modeChanging(emu::Machine& machine) {
  if (machine.videoMode() == 0x13) captureUpTo(machine, machine.retraceCount());
}

void FrameRecorder::captureUpTo(emu::Machine& machine, uint32_t frame) {
  std::vector<uint32_t> pixels;
  for (auto it = pending_.begin(); it != pending_.end() && it->first <= frame;) {
    // The screen is converted only when a frame is due, and once for all that are.
    if (pixels.empty()) {
      pixels.resize(ScreenWidth * ScreenHeight);
      ScreenArgb(machine, pixels.data());
    }
    if (!WritePng(it->second, pixels.data(), ScreenWidth, ScreenHeight) && failure_.empty())
      failure_ = "cannot write " + it->second;
    it = pending_.erase(it);
  }
}

std::string FrameRecorder::finish(emu::Machine& machine) {
  modeChanging(machine);
  if (wav_) {
    std::string problem = wav_->finish();
    if (failure_.empty()) failure_ = problem;
    wav_.reset();
  }
  // The map is sorted, so this names the lowest frame left.
  if (!pending_.empty() && failure_.empty())
    failure_ = "frame " + std::to_string(pending_.begin()->first) + " was never shown";
  return failure_;
}

}  // namespace host
