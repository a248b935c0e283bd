// Unpacks any file and compares with the format's plain reading: the decoder
// must accept exactly the well-formed files, rebuild their contents and write
// nothing past them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "fuzz_machine.h"
#include "rle_decoder.h"
#include "rle_format.h"

using namespace rletool_fuzz;

namespace {

constexpr uint8_t Guard = 0xA5;

// The format read straight from its definition; false for a damaged file.
bool ReadFormat(const uint8_t* file, size_t size, std::vector<uint8_t>& original) {
  if (size < rletool::HeaderBytes) return false;
  uint8_t marker = file[0];
  if (size_t(file[1] | file[2] << 8) != size) return false;
  for (size_t i = rletool::HeaderBytes; i < size;) {
    if (file[i] != marker) {
      original.push_back(file[i++]);
    } else {
      if (i + 3 > size || file[i + 1] == marker || file[i + 2] < rletool::ShortestRun) return false;
      original.insert(original.end(), file[i + 2], file[i + 1]);
      i += 3;
    }
    if (original.size() > rletool::LargestFile) return false;
  }
  // The marker is the first value the original lacks.
  std::array<bool, 256> present{};
  for (uint8_t value : original) present[value] = true;
  for (int value = 0; value < marker; ++value)
    if (!present[value]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  emu::Machine& machine = FuzzMachine();
  uint16_t fileSize = uint16_t(size > rletool::LargestFile ? rletool::LargestFile : size);
  machine.memory().store(emu::Memory::linear(InputSegment, 0), data, fileSize);
  uint8_t* output = machine.memory().data() + emu::Memory::linear(OutputSegment, 0);
  std::memset(output, Guard, 65536);

  rletool::UnpackResult result = rletool::UnpackRuns(InputSegment, fileSize, OutputSegment);
  std::vector<uint8_t> expected;
  bool wellFormed = ReadFormat(data, fileSize, expected);
  Require(wellFormed == (result.fault == rletool::UnpackFault::None));
  if (!wellFormed) {
    Require(result.offset < fileSize || fileSize == 0);
    return 0;
  }
  Require(result.outputLength == expected.size());
  Require(std::equal(expected.begin(), expected.end(), output));
  for (size_t i = expected.size(); i < 65536; ++i) Require(output[i] == Guard);
  return 0;
}
