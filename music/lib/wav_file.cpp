/*
 * Turns the bytes of a RIFF WAVE file into interleaved doubles. ParseWav walks the chunks first
 * and notes the format fields and where the data lies, so fmt and data may come in either order.
 * It then checks the tag and width, and DecodeValue relies on that check when it picks a
 * conversion. The data pointer refers to the caller's buffer, while the returned WavAudio owns its
 * samples.
 */
#include "wav_file.h"

#include <cstring>

namespace modsource {

namespace {

// The top byte is widened to unsigned before the shift, because 0x80 or more shifted by 24 would
// run into the sign bit of an int.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct Format {
  int tag = 0;
  int channels = 0;
  int rateHz = 0;
  int bits = 0;
};

constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;

double DecodeValue(const std::uint8_t* p, const Format& format) {
  switch (format.bits) {
    case 8:
      // Eight-bit WAV values are unsigned with silence at 128: 0 gives -1.0 and 255 gives 127/128.
      return (p[0] - 128) / 128.0;
    case 16:
      return static_cast<std::int16_t>(Le16(p)) / 32768.0;
    case 24: {
      std::int32_t value = p[0] | p[1] << 8 | p[2] << 16;
      // Extends the sign of 24 bits: FF FF FF reads as 0xFFFFFF and becomes -1.
      if (value & 0x800000) value -= 0x1000000;
      return value / 8388608.0;
    }
    default:
      if (format.tag == kFloat) {
        std::uint32_t raw = Le32(p);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
      }
      return static_cast<std::int32_t>(Le32(p)) / 2147483648.0;
  }
}

}  // namespace

std::vector<double> WavAudio::mixedToMono() const {
  std::vector<double> mono(frames(), 0.0);
  for (std::size_t frame = 0; frame < mono.size(); ++frame) {
    double sum = 0.0;
    for (int c = 0; c < channels; ++c) sum += samples[frame * channels + c];
    mono[frame] = sum / channels;
  }
  return mono;
}

WavAudio ParseWav(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    throw WavError("not a RIFF WAVE file");
  }
  Format format;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    std::size_t size = Le32(chunk + 4);
    std::size_t available = bytes.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) throw WavError("broken fmt chunk");
      format.tag = Le16(chunk + 8);
      format.channels = Le16(chunk + 10);
      format.rateHz = static_cast<int>(Le32(chunk + 12));
      format.bits = Le16(chunk + 22);
      // An extensible header keeps the real tag in the first two bytes of its sub-format, 24 bytes
      // into the chunk body, hence the size of at least 26.
      if (format.tag == kExtensible && size >= 26) format.tag = Le16(chunk + 32);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Writers that stream leave the size open; take what is there.
      data = chunk + 8;
      dataSize = size > available ? available : size;
    }
    if (size > available) break;
    // Chunks are padded to an even length: a body of 5 bytes advances by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  if (format.channels == 0) throw WavError("no fmt chunk");
  if (data == nullptr) throw WavError("no data chunk");
  bool integer = format.tag == kPcm && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
  bool floating = format.tag == kFloat && format.bits == 32;
  if (!integer && !floating) {
    throw WavError("unsupported sample format (tag " + std::to_string(format.tag) + ", " +
                   std::to_string(format.bits) + " bits): use 8/16/24/32-bit PCM or 32-bit float");
  }
  WavAudio audio;
  audio.channels = format.channels;
  audio.rateHz = format.rateHz;
  const std::size_t valueBytes = format.bits / 8;
  const std::size_t frameBytes = valueBytes * format.channels;
  // The division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames. The
  // checks above keep frameBytes from being zero.
  const std::size_t frames = dataSize / frameBytes;
  audio.samples.reserve(frames * format.channels);
  for (std::size_t i = 0; i < frames * format.channels; ++i) {
    audio.samples.push_back(DecodeValue(data + i * valueBytes, format));
  }
  return audio;
}

}  // namespace modsource
