#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "emu/machine.h"
#include "recorder/frame_recorder.h"

namespace host {

// The machine's clock in real time. On an audio device the device is the
// clock: each block of sound it asks for runs the machine exactly that far,
// so the handlers' port writes land at the sample they belong to, but never
// more than the device's buffer ahead of the wall clock. Without a
// device a thread runs the clock at the same pace, silently. The recorder, if
// any, gets the sound either way.
class AudioClock {
 public:
  AudioClock(emu::Machine& machine, FrameRecorder* recorder) : machine_(machine), recorder_(recorder) {}
  ~AudioClock() { stop(); }
  AudioClock(const AudioClock&) = delete;
  AudioClock& operator=(const AudioClock&) = delete;

  // Starts the device from the machine's present time; "" or why there is none.
  std::string play();
  // Runs the clock without a device instead.
  void runSilently();
  void stop();

 private:
  static void fill(void* self, uint8_t* stream, int bytes);
  void runSilentClock();

  emu::Machine& machine_;
  FrameRecorder* recorder_;
  uint32_t device_ = 0;
  uint64_t framesPlayed_ = 0;  // audio thread only
  uint64_t firstFrame_ = 0;
  uint64_t framesAhead_ = 0;  // the device's buffer
  std::chrono::steady_clock::time_point startedAt_;
  std::thread silentClock_;
  std::atomic<bool> stopClock_{false};
  std::atomic<bool> closing_{false};
};

}  // namespace host
