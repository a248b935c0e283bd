/*
 * Feeds packed files written out by hand to UnpackRuns, so the decoder is tested without the
 * encoder. Damaged files must give the expected fault, offset and value; good ones must give the
 * original and leave the rest of the output block alone. Both groups place the file in the far
 * memory of a FarMachine and pass its true size.
 */
#include <gtest/gtest.h>

#include "far_machine.h"
#include "rle_decoder.h"
#include "test_bytes.h"

namespace rletool_test {
namespace {

using Bytes = std::vector<uint8_t>;
using rletool::UnpackFault;

// A packed file of `runs` full runs of 41h with marker 00h, then `tail`.
Bytes FullRuns(size_t runs, const Bytes& tail = {}) {
  // The two length bytes are filled in at the end, once the tail is in and the size is known.
  Bytes file{0x00, 0x00, 0x00};
  // A full run takes 3 bytes and stands for 255, so 257 of them make exactly the 65 535 bytes
  // allowed, from a file of 774.
  for (size_t i = 0; i < runs; ++i) file.insert(file.end(), {0x00, 0x41, 0xFF});
  file.insert(file.end(), tail.begin(), tail.end());
  file[1] = uint8_t(file.size());
  file[2] = uint8_t(file.size() >> 8);
  return file;
}

// `offset` is where the faulty item or header field begins; `value` is 0 for faults that carry
// none.
struct DamageCase {
  const char* name;
  friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
  Bytes file;
  UnpackFault fault;
  uint16_t offset;
  uint16_t value;
};

class DamagedFiles : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFiles, AreRefusedWithWhereAndWhy) {
  const DamageCase& c = GetParam();
  FarMachine far;
  far.store(FarMachine::InputSegment, c.file);
  rletool::UnpackResult result = rletool::UnpackRuns(
      FarMachine::InputSegment, uint16_t(c.file.size()), FarMachine::OutputSegment);
  EXPECT_EQ(result.fault, c.fault);
  EXPECT_EQ(result.offset, c.offset);
  EXPECT_EQ(result.value, c.value);
}

// The two TooLong files both fail at 774 = 3 + 257 * 3, the first item after a full output, once
// as a literal and once as a run. In LaterRunOfTwo the literals at 3 and 4 put the bad run at 5.
// RunOfMarker has a valid count of 5, so nothing but its value can be at fault. MarkerPresentBelow
// decodes to 41h alone, whose first missing value is 0, not 2.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedFiles,
    ::testing::Values(
        DamageCase{"Empty", {}, UnpackFault::ShorterThanHeader, 0, 0},
        DamageCase{"HalfHeader", {0x00, 0x02}, UnpackFault::ShorterThanHeader, 0, 0},
        DamageCase{"LengthTooLarge", {0x00, 0x05, 0x00, 0x41}, UnpackFault::LengthMismatch, 1, 5},
        DamageCase{"LengthTooSmall", {0x00, 0x03, 0x00, 0x41}, UnpackFault::LengthMismatch, 1, 3},
        DamageCase{
            "LengthHighByte", {0x00, 0x04, 0x01, 0x41}, UnpackFault::LengthMismatch, 1, 0x104},
        DamageCase{"MarkerAlone", {0x00, 0x04, 0x00, 0x00}, UnpackFault::RunCutOff, 3, 0},
        DamageCase{"RunWithoutCount", {0x00, 0x05, 0x00, 0x00, 0x41}, UnpackFault::RunCutOff, 3, 0},
        DamageCase{
            "RunOfThree", {0x00, 0x06, 0x00, 0x00, 0x41, 0x03}, UnpackFault::RunTooShort, 3, 3},
        DamageCase{
            "RunOfZero", {0x00, 0x06, 0x00, 0x00, 0x41, 0x00}, UnpackFault::RunTooShort, 3, 0},
        DamageCase{"LaterRunOfTwo",
                   {0x00, 0x08, 0x00, 0x41, 0x42, 0x00, 0x43, 0x02},
                   UnpackFault::RunTooShort,
                   5,
                   2},
        DamageCase{
            "RunOfMarker", {0x07, 0x06, 0x00, 0x07, 0x07, 0x05}, UnpackFault::MarkerRun, 3, 0},
        DamageCase{"OneLiteralTooMany", FullRuns(257, {0x42}), UnpackFault::TooLong, 774, 0},
        DamageCase{"OneRunTooMany", FullRuns(258), UnpackFault::TooLong, 774, 0},
        DamageCase{"MarkerTooHigh", {0x03, 0x05, 0x00, 0x00, 0x01}, UnpackFault::WrongMarker, 0, 2},
        DamageCase{"MarkerPresentBelow", {0x02, 0x04, 0x00, 0x41}, UnpackFault::WrongMarker, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// `original` is what `file` must unpack to, byte for byte.
struct GoodCase {
  const char* name;
  friend void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.name; }
  Bytes file;
  Bytes original;
};

class GoodFiles : public ::testing::TestWithParam<GoodCase> {};

// The block is filled beforehand so that a write past the original shows.
TEST_P(GoodFiles, GiveTheOriginalAndNothingMore) {
  const GoodCase& c = GetParam();
  FarMachine far;
  far.store(FarMachine::InputSegment, c.file);
  // EEh occurs in none of the originals, so a byte left alone can be told from a written one.
  far.store(FarMachine::OutputSegment, Repeat(0xEE, 65536));
  rletool::UnpackResult result = rletool::UnpackRuns(
      FarMachine::InputSegment, uint16_t(c.file.size()), FarMachine::OutputSegment);
  ASSERT_EQ(result.fault, UnpackFault::None);
  // A wrong length ends the test here, before the contents are compared.
  ASSERT_EQ(result.outputLength, c.original.size());
  Bytes block = far.load(FarMachine::OutputSegment, 65536);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + long(c.original.size())), c.original);
  // For the largest original this is the single byte at offset 65 535, which must still hold the
  // filler.
  EXPECT_EQ(Bytes(block.begin() + long(c.original.size()), block.end()),
            Repeat(0xEE, 65536 - c.original.size()));
}

// FiveThenOne reads as marker 00h, length 7, a run of five 61h and the literal 62h. MarkerOne
// needs marker 1 because its original contains 0, and HeaderOnly is the shortest valid file:
// length 3, no items. RunOfFour holds the shortest run accepted.
INSTANTIATE_TEST_SUITE_P(
    Files, GoodFiles,
    ::testing::Values(GoodCase{"HeaderOnly", {0x00, 0x03, 0x00}, {}},
                      GoodCase{"FiveThenOne",
                               {0x00, 0x07, 0x00, 0x00, 0x61, 0x05, 0x62},
                               {0x61, 0x61, 0x61, 0x61, 0x61, 0x62}},
                      GoodCase{"MarkerOne",
                               {0x01, 0x07, 0x00, 0x01, 0x00, 0x05, 0x02},
                               Join({Repeat(0x00, 5), {0x02}})},
                      GoodCase{
                          "MarkerAfterTwoLiterals", {0x02, 0x05, 0x00, 0x00, 0x01}, {0x00, 0x01}},
                      GoodCase{"RunOfFour", {0x00, 0x06, 0x00, 0x00, 0x41, 0x04}, Repeat(0x41, 4)},
                      GoodCase{"Largest", FullRuns(257), Repeat(0x41, 65535)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rletool_test
