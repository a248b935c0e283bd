// The real programs, as a script or make file would run them.
#include <ostream>

#include "host_run.h"
#include "test_bytes.h"
#include "tool_harness.h"

namespace rletool_test {
namespace {

// Programs and checks use bare file names, so both depend on sharing one current directory.
class Executables : public InTempDirectory {};

TEST_F(Executables, PackAndUnpackWithStatusZero) {
  // One run above the 255 limit, a stretch of literals, and a closing run of four, the shortest
  // that is packed.
  Bytes input = Join({Repeat(0x41, 300), Literals(700), Repeat(0x01, 4)});
  WriteFileBytes("data.bin", input);
  dosbox::CommandRun packed = dosbox::RunHost(PACKRUN_PATH, "data.bin");
  EXPECT_EQ(packed.status, 0);
  EXPECT_EQ(packed.console, Banner("PACKRUN 1.5") + Line("I realy did it !!!"));
  // The unpacker reads this file next, so the test ends here if it is absent.
  ASSERT_TRUE(std::filesystem::exists("data.RLE"));

  // Unpacks to a new name, which leaves data.bin out of the comparison with the bytes in memory.
  dosbox::CommandRun unpacked = dosbox::RunHost(UNPACKRUN_PATH, "data.RLE copy.bin");
  EXPECT_EQ(unpacked.status, 0);
  EXPECT_EQ(unpacked.console, Banner("UNPACKRUN 1.5") + Line("I really unpacked it !!!"));
  EXPECT_EQ(ReadFileBytes("copy.bin"), input);
}

// The tools' help names the one machine key that changes what they do.
TEST_F(Executables, HelpListsOnlyTheMemoryKey) {
  for (const char* program : {PACKRUN_PATH, UNPACKRUN_PATH}) {
    dosbox::CommandRun help = dosbox::RunHost(program, "--help");
    EXPECT_EQ(help.status, 0) << program;
    EXPECT_NE(help.console.find("--machine memory=KB"), std::string::npos) << help.console;
    for (const char* key : {"cpu=", "v86=", "vga=", "mouse=", "gus=", "lpt=", "sb=", "speaker="})
      EXPECT_EQ(help.console.find(key), std::string::npos) << program << " lists " << key;
  }
}

struct FailureCase {
  const char* name;
  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
  std::string arguments;
  std::string message;
};

// Executables already brings in the googletest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class ExecutableFailures : public Executables, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExecutableFailures, EndWithStatusOne) {
  // The input exists in both cases, so a failure comes from the arguments and not from a missing
  // file.
  WriteFileBytes("x.bin", {1, 2, 3});
  dosbox::CommandRun outcome = dosbox::RunHost(PACKRUN_PATH, GetParam().arguments);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, Banner("PACKRUN 1.5") + GetParam().message);
  EXPECT_FALSE(std::filesystem::exists("x.RLE"));
}

// Three bytes are quickly packed, so in the second case the memory setting of 100, below the 130
// kB named in the message, is what stops the run.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExecutableFailures,
    ::testing::Values(FailureCase{"NoArgument", "",
                                  Line("Usez: PACKRUN fname.ext") + Line("Try another !!!")},
                      FailureCase{"SmallMachine", "--machine memory=100 x.bin",
                                  Line("Sorry but I need 130 kB of free memory")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rletool_test
