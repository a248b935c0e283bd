#include "audio_clock.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

#include "audio_pace.h"

namespace host {

namespace {

// SDL reaches ALSA through the same library; its own messages on standard
// error (a missing card, each device tried) say nothing the note after a
// failed start does not.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

constexpr int BlockFrames = 512;
// The device's buffer as the clock counts it: the blocks a device fills
// ahead of what it plays, with room for a late audio thread.
constexpr uint64_t BufferBlocks = 4;
}

std::string AudioClock::play() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  snd_lib_error_set_handler(IgnoreAlsaMessage);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  SDL_AudioSpec wanted{};
  wanted.freq = int(emu::OutputRateHz);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = BlockFrames;
  wanted.callback = fill;
  wanted.userdata = this;
  {
    std::lock_guard lock(machine_.lock());
    framesPlayed_ = emu::FramesBefore(machine_.now());
  }
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return reason;
  }
  machine_.setSoundRecording(true);
  firstFrame_ = framesPlayed_;
  framesAhead_ = BufferBlocks * uint64_t(obtained.samples);
  startedAt_ = std::chrono::steady_clock::now();
  closing_ = false;
  SDL_PauseAudioDevice(device_, 0);
  return {};
}

void AudioClock::runSilently() {
  machine_.setSoundRecording(recorder_ && recorder_->recordingSound());
  stopClock_ = false;
  silentClock_ = std::thread([this] { runSilentClock(); });
}

void AudioClock::stop() {
  if (device_) {
    closing_ = true;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  stopClock_ = true;
  if (silentClock_.joinable()) silentClock_.join();
}

void AudioClock::fill(void* userdata, uint8_t* stream, int bytes) {
  auto* self = static_cast<AudioClock*>(userdata);
  size_t frames = size_t(bytes) / 4;
  auto* out = reinterpret_cast<int16_t*>(stream);
  // Closing waits for the lock this runs under: once it is asked for, a
  // block is silence at once.
  if (self->closing_) {
    std::memset(out, 0, frames * 4);
    return;
  }
  auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                       self->startedAt_);
  uint64_t wall = uint64_t(elapsed.count()) * emu::OutputRateHz / 1000000;
  size_t run = size_t(FramesToRun(frames, self->framesPlayed_ - self->firstFrame_, wall, self->framesAhead_));
  {
    std::lock_guard lock(self->machine_.lock());
    self->framesPlayed_ += run;
    emu::Ticks target = emu::TickOfFrame(self->framesPlayed_);
    if (target > self->machine_.now()) self->machine_.advanceTo(target);
    size_t got = self->machine_.takeSound(out, run);
    std::memset(out + got * 2, 0, (frames - got) * 4);
    if (self->recorder_) self->recorder_->addSound(out, run);
  }
  // A device that runs ahead of real time waits here for as long as the
  // silence it got lasts, instead of asking again at once.
  if (run < frames)
    std::this_thread::sleep_for(std::chrono::microseconds((frames - run) * 1000000 / emu::OutputRateHz));
}

void AudioClock::runSilentClock() {
  using Clock = std::chrono::steady_clock;
  auto begin = Clock::now();
  emu::Ticks startTick;
  {
    std::lock_guard lock(machine_.lock());
    startTick = machine_.now();
  }
  while (!stopClock_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
    std::lock_guard lock(machine_.lock());
    emu::Ticks target = startTick + emu::TicksFromMicroseconds(uint64_t(elapsed.count()));
    if (target > machine_.now()) machine_.advanceTo(target);
    if (recorder_) recorder_->takeSound(machine_);
  }
}

}  // namespace host
