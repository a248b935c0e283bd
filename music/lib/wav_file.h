// Reading RIFF WAVE files: integer PCM of 8, 16, 24 or 32 bits and 32-bit float.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace modsource {

struct WavAudio {
  int channels = 0;
  int rateHz = 0;
  std::vector<double> samples;  // interleaved, -1..1

  std::size_t frames() const { return channels ? samples.size() / channels : 0; }
  std::vector<double> mixedToMono() const;
};

class WavError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws WavError with a message that says what is wrong with the bytes.
WavAudio ParseWav(const std::vector<std::uint8_t>& bytes);

}  // namespace modsource
