#include "wav_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace files {

namespace {

constexpr size_t BlockBytes = 1 << 18;
constexpr size_t HeaderBytes = 44;
// The RIFF sizes are 32-bit; the data must leave room for the rest of the header.
constexpr uint64_t MaxDataBytes = 0xFFFFFFFFu - (HeaderBytes - 8);

void Put16(uint8_t* at, uint16_t v) {
  at[0] = uint8_t(v);
  at[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* at, uint32_t v) {
  Put16(at, uint16_t(v));
  Put16(at + 2, uint16_t(v >> 16));
}

// The header of a file with `dataBytes` of samples.
std::array<uint8_t, HeaderBytes> Header(uint32_t rateHz, uint32_t dataBytes) {
  std::array<uint8_t, HeaderBytes> h{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  Put32(&h[4], uint32_t(HeaderBytes - 8) + dataBytes);
  Put32(&h[16], 16);
  Put16(&h[20], 1);  // PCM
  Put16(&h[22], 2);  // stereo
  Put32(&h[24], rateHz);
  Put32(&h[28], rateHz * 4);
  Put16(&h[32], 4);
  Put16(&h[34], 16);
  h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
  Put32(&h[40], dataBytes);
  return h;
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, uint32_t rateHz)
    : path_(path.string()), rateHz_(rateHz), file_(path), block_(BlockBytes) {
  auto header = Header(rateHz_, 0);
  file_.write(header.data(), header.size());
}

void WavWriter::add(const int16_t* stereo, size_t frames) {
  const int16_t* end = stereo + frames * 2;
  while (stereo != end) {
    if (used_ == BlockBytes) flush();
    size_t samples = std::min(size_t(end - stereo), (BlockBytes - used_) / 2);
    uint8_t* out = block_.data() + used_;
    // WAV samples are little-endian: on such a host they are copied as they are.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, stereo, samples * 2);
      stereo += samples;
    } else {
      for (size_t i = 0; i < samples; ++i) Put16(out + 2 * i, uint16_t(*stereo++));
    }
    used_ += samples * 2;
  }
}

void WavWriter::flush() {
  file_.write(block_.data(), used_);
  dataBytes_ += used_;
  used_ = 0;
}

std::string WavWriter::finish() {
  flush();
  if (dataBytes_ > MaxDataBytes) return "cannot write " + path_ + ": more sound than a WAV file holds (4 GB)";
  auto header = Header(rateHz_, uint32_t(dataBytes_));
  file_.writeAt(0, header.data(), header.size());
  return file_.commit();
}

}  // namespace files
