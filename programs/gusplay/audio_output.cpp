/*
 * Lets the sound device set the pace of the emulated machine: each callback advances machine time
 * to the end of the requested block and hands over the sound made on the way. The machine's lock
 * is held meanwhile, so other threads must take it too.
 */
#include "audio_output.h"

#include <cstring>
#include <mutex>

namespace gusplay {

namespace {
constexpr int BlockFrames = 1024;
}

std::string AudioOutput::open() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  SDL_AudioSpec wanted{};
  wanted.freq = int(emu::OutputRateHz);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = BlockFrames;
  wanted.callback = callback;
  wanted.userdata = this;
  {
    // The lock is released before the device starts, since the callback takes the same one.
    std::lock_guard lock(player_.machine().lock());
    player_.machine().setSoundRecording(true);
    framesPlayed_ = emu::framesBefore(player_.machine().now());
  }
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return reason;
  }
  SDL_PauseAudioDevice(device_, 0);
  return {};
}

void AudioOutput::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::callback(void* userdata, Uint8* stream, int bytes) {
  auto* self = static_cast<AudioOutput*>(userdata);
  emu::Machine& machine = self->player_.machine();
  // A frame is two 16-bit samples, 4 bytes.
  size_t frames = size_t(bytes) / 4;
  auto* out = reinterpret_cast<int16_t*>(stream);
  std::lock_guard lock(machine.lock());
  self->framesPlayed_ += frames;
  emu::Ticks target = emu::tickOfFrame(self->framesPlayed_);
  if (target > machine.now()) machine.advanceTo(target);
  size_t got = machine.takeSound(out, frames);
  // Frames the machine did not supply become silence.
  std::memset(out + got * 2, 0, (frames - got) * 4);
}

}  // namespace gusplay
