// A 16-bit stereo WAV file written as the sound is made: samples go to the
// output file's temporary in large blocks, so memory stays the same however
// long the recording; finish() fills in the sizes and puts the file in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "output_file.h"

namespace files {

class WavWriter {
 public:
  WavWriter(const std::filesystem::path& path, uint32_t rateHz);

  void add(const int16_t* stereo, size_t frames);
  // "" or what went wrong (then no file replaced `path`).
  std::string finish();

 private:
  void flush();

  std::string path_;
  uint32_t rateHz_;
  OutputFile file_;
  std::vector<uint8_t> block_;
  size_t used_ = 0;  // bytes of block_ filled
  uint64_t dataBytes_ = 0;
};

}  // namespace files
