// For random inputs of every size and run structure, UNPACKRUN gives back what
// PACKRUN was given, and the packed file's header holds its own size.
#include <ostream>
#include <random>
#include <set>

#include "tool_harness.h"

namespace rletool_test {
namespace {

// The run lengths are chosen around the format's limits. A coded run covers 4 to 255 bytes, so
// ShortRuns (1 to 5) straddles the lower limit, RunsAtThresholds sits beside 4, 255 and 510, and
// LongRuns (1 to 1000) can need several codes for one run.
enum class Structure { Noise, NoiseOfAllValues, ShortRuns, RunsAtThresholds, LongRuns, TwoValues };

struct SizeClass {
  const char* name;
  size_t smallest;
  size_t largest;
};

// Both bounds are inclusive. Large stops at 65532 because three header bytes bring that to 65535,
// the largest file the tools take; in Edge an input that doesn't shrink no longer fits.
const SizeClass Sizes[] = {{"Empty", 0, 0},       {"Tiny", 1, 16},        {"Small", 17, 300},
                           {"Medium", 301, 5000}, {"Large", 5001, 65532}, {"Edge", 65533, 65535}};

const char* StructureName(Structure s) {
  switch (s) {
    case Structure::Noise:
      return "Noise";
    case Structure::NoiseOfAllValues:
      return "NoiseOfAllValues";
    case Structure::ShortRuns:
      return "ShortRuns";
    case Structure::RunsAtThresholds:
      return "RunsAtThresholds";
    case Structure::LongRuns:
      return "LongRuns";
    case Structure::TwoValues:
      return "TwoValues";
  }
  return "";
}

Bytes MakeInput(Structure structure, size_t size, std::mt19937& random) {
  // One value is kept out of most inputs so that a marker exists.
  const uint8_t excluded = uint8_t(random());
  // NoiseOfAllValues leaves the loop after one draw, so the excluded value can turn up there; the
  // other structures redraw until they miss it.
  auto value = [&] {
    uint8_t v;
    do v = uint8_t(random());
    while (v == excluded && structure != Structure::NoiseOfAllValues);
    return v;
  };
  const uint8_t pair[2] = {value(), value()};
  Bytes bytes;
  while (bytes.size() < size) {
    size_t run = 1;
    uint8_t v = value();
    switch (structure) {
      case Structure::Noise:
      case Structure::NoiseOfAllValues:
        break;
      case Structure::ShortRuns:
        run = 1 + random() % 5;
        break;
      case Structure::RunsAtThresholds: {
        static constexpr size_t Lengths[] = {1, 3, 4, 5, 254, 255, 256, 257, 258, 510, 511};
        run = Lengths[random() % std::size(Lengths)];
        break;
      }
      case Structure::LongRuns:
        run = 1 + random() % 1000;
        break;
      case Structure::TwoValues:
        run = 1 + random() % 10;
        v = pair[random() % 2];
        break;
    }
    // The last run is clipped so that the result has exactly `size` bytes. Neighbouring runs may
    // draw the same value and merge, so a real run can be longer than `run`.
    bytes.insert(bytes.end(), std::min(run, size - bytes.size()), v);
  }
  return bytes;
}

struct RoundTripCase {
  SizeClass size;
  Structure structure;
  uint32_t seed;
  friend void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.size.name << ' ' << StructureName(c.structure) << ' ' << c.seed;
  }
};

class RoundTrip : public InTempDirectory, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, UnpackingGivesTheInputBack) {
  const RoundTripCase& c = GetParam();
  std::mt19937 random(c.seed);
  // The + 1 makes the upper bound reachable: Edge gives 65533 + random() % 3, and Empty gives 0 +
  // random() % 1, which is 0. The same generator then fills the input, so the seed fixes both size
  // and content.
  size_t size = c.size.smallest + random() % (c.size.largest - c.size.smallest + 1);
  Bytes input = MakeInput(c.structure, size, random);
  WriteFileBytes("in.dat", input);

  ToolRun packed = RunTool(Tool::PackRun, " in.dat");
  // With all 256 values present none is left over as a marker, so packing has to be refused.
  // Smaller NoiseOfAllValues inputs lack some values and take the normal path below.
  bool everyValue = std::set<uint8_t>(input.begin(), input.end()).size() == 256;
  if (everyValue) {
    EXPECT_EQ(packed.status, 1);
    EXPECT_NE(packed.console.find("can't find any sign"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("in.RLE"));
    return;
  }
  // Runless noise of the largest sizes cannot grow by its three header bytes.
  if (packed.status != 0 && input.size() > 65532 && c.structure == Structure::Noise) {
    EXPECT_NE(packed.console.find("would be over 65535 bytes"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("in.RLE"));
    return;
  }
  ASSERT_EQ(packed.status, 0) << packed.console;
  Bytes file = ReadFileBytes("in.RLE");
  ASSERT_GE(file.size(), 3u);
  // The length is stored low byte first: a file of 300 bytes has 2Ch 01h here, and 2Ch | 01h << 8
  // is 300.
  EXPECT_EQ(size_t(file[1] | file[2] << 8), file.size());
  EXPECT_LE(file.size(), input.size() + 3);

  ToolRun unpacked = RunTool(Tool::UnpackRun, " in.RLE out.dat");
  ASSERT_EQ(unpacked.status, 0) << unpacked.console;
  EXPECT_EQ(ReadFileBytes("out.dat"), input);
}

std::vector<RoundTripCase> AllCases() {
  std::vector<RoundTripCase> cases;
  const Structure structures[] = {Structure::Noise,     Structure::NoiseOfAllValues,
                                  Structure::ShortRuns, Structure::RunsAtThresholds,
                                  Structure::LongRuns,  Structure::TwoValues};
  // Six sizes, six structures and three repeats use seeds 1 to 108. The seed also keeps the test
  // names unique, since repeats differ in nothing else. An entry inserted before the end of Sizes
  // shifts the later seeds and so changes their inputs.
  uint32_t seed = 1;
  for (const SizeClass& size : Sizes)
    for (Structure structure : structures)
      for (int repeat = 0; repeat < 3; ++repeat) cases.push_back({size, structure, seed++});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Inputs, RoundTrip, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  return std::string(info.param.size.name) + StructureName(info.param.structure) +
         std::to_string(info.param.seed);
});

}  // namespace
}  // namespace rletool_test
