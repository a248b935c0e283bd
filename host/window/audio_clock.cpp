#include "audio_clock.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

namespace host {

namespace {
constexpr int BlockFrames = 512;
}

std::string AudioClock::play() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return reason;
  }
  machine_.setSoundRecording(true);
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
  std::lock_guard lock(self->machine_.lock());
  self->framesPlayed_ += frames;
  emu::Ticks target = emu::TickOfFrame(self->framesPlayed_);
  if (target > self->machine_.now()) self->machine_.advanceTo(target);
  size_t got = self->machine_.takeSound(out, frames);
  std::memset(out + got * 2, 0, (frames - got) * 4);
  if (self->recorder_) self->recorder_->addSound(out, frames);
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
