// PACKRUN.EXE and UNPACKRN.EXE in DOSBox, against the host build of the same
// sources: the same console bytes, the same exit status, the same files.
#include <ostream>

#include "dosbox_session.h"
#include "host_run.h"
#include "test_bytes.h"
#include "tool_harness.h"

namespace rletool_test {
namespace {

struct PackCase {
  const char* name;
  friend void PrintTo(const PackCase& c, std::ostream* out) { *out << c.name; }
  std::string arguments;  // the command tail after the program's name
  Bytes input;            // written as x.bin unless empty and absent
  bool inputExists = true;
};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

class DosPackRun : public InTempDirectory, public ::testing::WithParamInterface<PackCase> {};

TEST_P(DosPackRun, MatchesTheHostBuild) {
  const PackCase& c = GetParam();
  if (c.inputExists) WriteFileBytes("x.bin", c.input);
  dosbox::CommandRun host = dosbox::RunHost(PACKRUN_PATH, c.arguments);

  dosbox::Session dos;
  dos.copy(PACKRUN_EXE);
  if (c.inputExists) dos.put("X.BIN", c.input);
  std::vector<dosbox::CommandRun> runs = dos.run({"PACKRUN " + c.arguments});
  EXPECT_EQ(runs[0].console, host.console);
  EXPECT_EQ(runs[0].status, host.status);
  ASSERT_EQ(dos.has("X.RLE"), std::filesystem::exists("x.RLE"));
  if (dos.has("X.RLE")) {
    EXPECT_EQ(dos.read("X.RLE"), ReadFileBytes("x.RLE"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DosPackRun,
    ::testing::Values(PackCase{"WorkedExample", "x.bin", Text("aaaaab")},
                      PackCase{"RunOfThreeStaysLiteral", "x.bin", Text("aaab")},
                      PackCase{"RunOf300", "x.bin", Repeat(0x78, 300)},
                      PackCase{"MarkerIsFirstAbsentValue", "x.bin", {0x00, 0x01, 0x02}},
                      PackCase{"EmptyFile", "x.bin", {}},
                      PackCase{"LargestFile", "x.bin", Literals(65535)},
                      PackCase{"TooBig", "x.bin", Literals(65536)},
                      PackCase{"EveryValueOccurs", "x.bin", AllValues()},
                      PackCase{"NoSuchFile", "x.bin", {}, false},
                      PackCase{"NoArgument", "", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// LAUNCH.EXE leaves the tool a block that can grow to exactly its 8125
// paragraphs and the two buffers of 4096 with their headers, or one paragraph
// less, when the block still grows but the buffers do not fit; the host
// machine with room for the block alone gives the same refusal.
struct MemoryCase {
  const char* name;
  friend void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }
  std::string launchOptions;
  std::string hostOptions;
};

class DosPackRunMemory : public InTempDirectory, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(DosPackRunMemory, MatchesTheHostBuild) {
  Bytes input = Text("aaaaab");
  WriteFileBytes("x.bin", input);
  dosbox::CommandRun host = dosbox::RunHost(PACKRUN_PATH, GetParam().hostOptions + " x.bin");

  dosbox::Session dos;
  dos.copy(PACKRUN_EXE);
  dos.copy(LAUNCH_EXE);
  dos.put("X.BIN", input);
  std::vector<dosbox::CommandRun> runs =
      dos.run({"LAUNCH " + GetParam().launchOptions + " PACKRUN.EXE x.bin"});
  EXPECT_EQ(runs[0].console, host.console);
  EXPECT_EQ(runs[0].status, host.status);
  EXPECT_EQ(dos.has("X.RLE"), std::filesystem::exists("x.RLE"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DosPackRunMemory,
    ::testing::Values(MemoryCase{"ExactlyEnough", "/F:3FBF", ""},
                      MemoryCase{"OneParagraphLess", "/F:3FBE", "--machine memory=200"}),
    [](const auto& info) { return std::string(info.param.name); });

class DosRoundTrip : public InTempDirectory {};

TEST_F(DosRoundTrip, UnpackGivesTheOriginalBack) {
  Bytes input = Join({Repeat(0x41, 300), Literals(200), Repeat(0x00, 4), Repeat(0x7F, 258)});
  WriteFileBytes("x.bin", input);
  dosbox::CommandRun hostPack = dosbox::RunHost(PACKRUN_PATH, "x.bin");
  dosbox::CommandRun hostUnpack = dosbox::RunHost(UNPACKRUN_PATH, "x.RLE y.bin");

  // Under LAUNCH /C, which adds a line for anything of DOS not left as found.
  dosbox::Session dos;
  dos.copy(PACKRUN_EXE);
  dos.copy(UNPACKRUN_EXE);
  dos.copy(LAUNCH_EXE);
  dos.put("X.BIN", input);
  std::vector<dosbox::CommandRun> runs =
      dos.run({"LAUNCH /C PACKRUN.EXE x.bin", "LAUNCH /C UNPACKRN.EXE x.RLE y.bin"});
  EXPECT_EQ(runs[0].console, hostPack.console);
  EXPECT_EQ(runs[1].console, hostUnpack.console);
  EXPECT_EQ(runs[1].status, hostUnpack.status);
  EXPECT_EQ(runs[1].status, 0);
  EXPECT_EQ(dos.read("Y.BIN"), input);
}

TEST_F(DosRoundTrip, DamagedFileIsRefusedAsOnTheHost) {
  // A header that claims more bytes than the file holds.
  Bytes damaged = {0x00, 0x09, 0x00, 0x00, 0x61, 0x05};
  WriteFileBytes("x.RLE", damaged);
  dosbox::CommandRun host = dosbox::RunHost(UNPACKRUN_PATH, "x.RLE y.bin");

  dosbox::Session dos;
  dos.copy(UNPACKRUN_EXE);
  dos.put("X.RLE", damaged);
  std::vector<dosbox::CommandRun> runs = dos.run({"UNPACKRN x.RLE y.bin"});
  EXPECT_EQ(runs[0].console, host.console);
  EXPECT_EQ(runs[0].status, host.status);
  EXPECT_NE(runs[0].status, 0);
  EXPECT_FALSE(dos.has("Y.BIN"));
}

}  // namespace
}  // namespace rletool_test
