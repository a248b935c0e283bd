// Packs any input and unpacks the result: the marker must be the first value
// absent from the input, only inputs too large for the length field may be
// refused, and the packed file must give the input back exactly.
#include <algorithm>
#include <array>
#include <cstddef>

#include "fuzz_machine.h"
#include "rle_decoder.h"
#include "rle_encoder.h"
#include "rle_format.h"
#include "rle_marker.h"

using namespace rletool_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  emu::Machine& machine = FuzzMachine();
  uint16_t inputSize = uint16_t(size > rletool::LargestFile ? rletool::LargestFile : size);
  machine.memory().store(emu::Memory::linear(InputSegment, 0), data, inputSize);

  std::array<bool, 257> present{};
  for (uint16_t i = 0; i < inputSize; ++i) present[data[i]] = true;
  uint16_t marker = rletool::FindMarker(InputSegment, inputSize);
  Require(!present[marker]);
  for (uint16_t value = 0; value < marker; ++value) Require(present[value]);
  if (marker == rletool::NoMarker) return 0;

  uint16_t packedLength = 0;
  if (!rletool::PackRuns(InputSegment, inputSize, uint8_t(marker), OutputSegment, packedLength)) {
    Require(inputSize > rletool::LargestFile - rletool::HeaderBytes);
    return 0;
  }
  Require(packedLength <= uint32_t(inputSize) + rletool::HeaderBytes);
  Require(machine.memory().read8(emu::Memory::linear(OutputSegment, 0)) == marker);

  rletool::UnpackResult result = rletool::UnpackRuns(OutputSegment, packedLength, CheckSegment);
  Require(result.fault == rletool::UnpackFault::None);
  Require(result.outputLength == inputSize);
  const uint8_t* unpacked = machine.memory().data() + emu::Memory::linear(CheckSegment, 0);
  Require(std::equal(data, data + inputSize, unpacked));
  return 0;
}
