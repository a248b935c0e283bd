/*
 * Checks the marker search and the run packer on inputs whose results are written out by hand. The
 * tests put their input into the emulated PC's input segment and call the code by segment and
 * 16-bit length; packed bytes are read back from the output segment. The first table hands the
 * marker it finds on to the packer and so covers the two together, while the size tests pass
 * marker 0 themselves, because their input holds no zero byte.
 */
#include <gtest/gtest.h>

#include "far_machine.h"
#include "rle_encoder.h"
#include "rle_format.h"
#include "rle_marker.h"
#include "test_bytes.h"

namespace rletool_test {
namespace {

using Bytes = std::vector<uint8_t>;

struct PackCase {
  const char* name;
  // googletest finds this by argument lookup and prints the name instead of dumping the byte
  // vectors.
  friend void PrintTo(const PackCase& c, std::ostream* out) { *out << c.name; }
  Bytes input;
  Bytes packed;
};

class PackRunsTable : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackRunsTable, GivesThePackedFile) {
  const PackCase& c = GetParam();
  FarMachine far;
  far.store(FarMachine::InputSegment, c.input);
  uint16_t marker = rletool::FindMarker(FarMachine::InputSegment, uint16_t(c.input.size()));
  // NoMarker lies above the byte range, so the cast to uint8_t below keeps its value only once
  // this has held.
  ASSERT_LT(marker, rletool::NoMarker);
  uint16_t length = 0;
  ASSERT_TRUE(rletool::PackRuns(FarMachine::InputSegment, uint16_t(c.input.size()), uint8_t(marker),
                                FarMachine::OutputSegment, length));
  // Stops on a wrong length, since that length decides how many bytes are read back for the
  // comparison.
  ASSERT_EQ(length, c.packed.size());
  EXPECT_EQ(far.load(FarMachine::OutputSegment, length), c.packed);
}

// A packed file is the marker, the total length with its low byte first, then the body, where a
// run is marker, value, count. 300 equal bytes become counts 255 and 45 (0x2D), so 3 + 3 + 3 = 9
// bytes. What is left after a full 255 follows the same rule as a short run: 256 leaves one
// literal and 258 leaves three, as a run is coded from four bytes up.
INSTANTIATE_TEST_SUITE_P(
    Examples, PackRunsTable,
    ::testing::Values(
        PackCase{"FiveThenOne",
                 {0x61, 0x61, 0x61, 0x61, 0x61, 0x62},
                 {0x00, 0x07, 0x00, 0x00, 0x61, 0x05, 0x62}},
        PackCase{"RunOfThreeStaysLiteral",
                 {0x61, 0x61, 0x61, 0x62},
                 {0x00, 0x07, 0x00, 0x61, 0x61, 0x61, 0x62}},
        PackCase{"ThreeHundred",
                 Repeat(0x78, 300),
                 {0x00, 0x09, 0x00, 0x00, 0x78, 0xFF, 0x00, 0x78, 0x2D}},
        PackCase{
            "MarkerIsFirstAbsentValue", {0x00, 0x01, 0x02}, {0x03, 0x06, 0x00, 0x00, 0x01, 0x02}},
        PackCase{"Empty", {}, {0x00, 0x03, 0x00}},
        PackCase{"OneByte", {0x7A}, {0x00, 0x04, 0x00, 0x7A}},
        PackCase{"RunOfFour", Repeat(0x41, 4), {0x00, 0x06, 0x00, 0x00, 0x41, 0x04}},
        PackCase{"RunOf255", Repeat(0x41, 255), {0x00, 0x06, 0x00, 0x00, 0x41, 0xFF}},
        PackCase{"RunOf256", Repeat(0x41, 256), {0x00, 0x07, 0x00, 0x00, 0x41, 0xFF, 0x41}},
        PackCase{
            "RunOf258", Repeat(0x41, 258), {0x00, 0x09, 0x00, 0x00, 0x41, 0xFF, 0x41, 0x41, 0x41}},
        PackCase{
            "RunOf510", Repeat(0x41, 510), {0x00, 0x09, 0x00, 0x00, 0x41, 0xFF, 0x00, 0x41, 0xFF}},
        PackCase{"ZeroPresentMarkerOne",
                 Join({Repeat(0x00, 5), {0x02}}),
                 {0x01, 0x07, 0x00, 0x01, 0x00, 0x05, 0x02}},
        PackCase{"RunsBackToBack",
                 Join({Repeat(0x41, 4), Repeat(0x42, 4)}),
                 {0x00, 0x09, 0x00, 0x00, 0x41, 0x04, 0x00, 0x42, 0x04}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MarkerCase {
  const char* name;
  friend void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }
  Bytes input;
  uint16_t marker;
};

class FindMarkerTable : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(FindMarkerTable, TakesTheFirstAbsentValue) {
  const MarkerCase& c = GetParam();
  FarMachine far;
  far.store(FarMachine::InputSegment, c.input);
  EXPECT_EQ(rletool::FindMarker(FarMachine::InputSegment, uint16_t(c.input.size())), c.marker);
}

// Goes from 255 down to 0, so a search that went by position in the input instead of by value
// would give a wrong marker.
Bytes AllValuesBut(uint8_t missing) {
  Bytes bytes;
  // The counter is an int because an unsigned byte could not drop below zero to end the loop.
  for (int value = 255; value >= 0; --value)
    if (value != missing) bytes.push_back(uint8_t(value));
  return bytes;
}

// In LastByteCounts the zero stands at the very end of 301 bytes; a search that stopped one byte
// short would answer 0 instead of NoMarker.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FindMarkerTable,
    ::testing::Values(
        MarkerCase{"Empty", {}, 0}, MarkerCase{"OnlyZero", {0x00}, 1},
        MarkerCase{"AllButFF", AllValuesBut(0xFF), 0xFF},
        MarkerCase{"AllBut80", AllValuesBut(0x80), 0x80},
        MarkerCase{"EveryValue", Join({Literals(1000), AllValues()}), rletool::NoMarker},
        MarkerCase{"LastByteCounts", Join({Literals(300), {0x00}}), rletool::NoMarker}),
    [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
  size_t inputSize;
  bool fits;
  friend void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.inputSize << " bytes"; }
};

class PackedSizeLimit : public ::testing::TestWithParam<LimitCase> {};

// Literals only: the packed file is the input plus its three header bytes.
TEST_P(PackedSizeLimit, RefusesWhatTheLengthFieldCannotHold) {
  const LimitCase& c = GetParam();
  FarMachine far;
  far.store(FarMachine::InputSegment, Literals(c.inputSize));
  uint16_t length = 0;
  EXPECT_EQ(rletool::PackRuns(FarMachine::InputSegment, uint16_t(c.inputSize), 0x00,
                              FarMachine::OutputSegment, length),
            c.fits);
  if (c.fits) {
    EXPECT_EQ(length, c.inputSize + 3);
    // The length field has its low byte first: 65531 input bytes give 65534, stored as FE FF.
    EXPECT_EQ(far.load(FarMachine::OutputSegment, 3),
              (Bytes{0x00, uint8_t(length), uint8_t(length >> 8)}));
  }
}

// 65532 + 3 is 65535, the most a 16-bit length can hold; 65533 + 3 would be 65536 and must be
// refused.
INSTANTIATE_TEST_SUITE_P(Sizes, PackedSizeLimit,
                         ::testing::Values(LimitCase{65531, true}, LimitCase{65532, true},
                                           LimitCase{65533, false}, LimitCase{65535, false}));

// A refused input stops at the end of its block instead of wrapping round
// onto the header and the start of the body.
TEST(PackedSizeLimit, StopsAtTheEndOfTheOutputBlock) {
  FarMachine far;
  far.store(FarMachine::InputSegment, Literals(65535));
  uint16_t length = 0;
  ASSERT_FALSE(
      rletool::PackRuns(FarMachine::InputSegment, 65535, 0x00, FarMachine::OutputSegment, length));
  // From offset 3 the block has room for 65533 of the 65535 literals, so with a wrapping offset
  // the last two would land on offsets 0 and 1.
  EXPECT_EQ(far.load(FarMachine::OutputSegment, 6), (Bytes{0, 0, 0, 1, 2, 3}));
}

}  // namespace
}  // namespace rletool_test
