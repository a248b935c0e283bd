// Plays a PlayerMachine on the host's audio device: the device's callback runs
// the machine for exactly the frames it asks for.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "player_machine.h"

namespace gusplay {

class AudioOutput {
 public:
  explicit AudioOutput(PlayerMachine& player) : player_(player) {}
  ~AudioOutput() { close(); }
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Returns an empty string or why there is no sound.
  std::string open();
  void close();

 private:
  static void callback(void* self, Uint8* stream, int bytes);

  PlayerMachine& player_;
  SDL_AudioDeviceID device_ = 0;
  uint64_t framesPlayed_ = 0;  // audio thread only
};

}  // namespace gusplay
