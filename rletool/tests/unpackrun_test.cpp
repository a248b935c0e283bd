/*
 * Checks UNPACKRUN from outside: files and a command tail go in, and the exit status, the exact
 * console text and the files left on disk are compared. Tables of cases drive the successes, the
 * refusals and the outputs that are links to the input; a last test makes the write itself fail.
 * Tests look at both what was reported and what happened to the files, and the table-driven
 * successes and refusals also check that buffers and file handles were given back.
 */
#include <functional>

#include "test_bytes.h"
#include "tool_harness.h"

namespace rletool_test {
namespace {

namespace fs = std::filesystem;

// These texts are spelled out again instead of shared with the tool, so a changed message fails
// here. They lack the '$', which ends a DOS string and isn't printed.
const std::string Usage = Line("Usage: UNPACKRUN in.RLE out") + Line("Try another !!!");
const std::string NeedMemory = Line("Sorry but I need 258 kB of free memory");
const std::string WouldOverwrite =
    Line("Sorry but the unpacked file would overwrite the RLE file !!!");
const std::string CannotWrite = Line("Sorry but I can't write the unpacked file !!!");
const std::string Done = Line("I really unpacked it !!!");

std::string UnpackRunSays(const std::string& message) { return Banner("UNPACKRUN 1.5") + message; }
std::string Damaged(const std::string& why) {
  return Line("Sorry but this RLE file is damaged" + why + " !!!");
}

// 258 full runs of 41h: one run more than 65 535 bytes hold.
Bytes TooManyRuns() {
  // The file has 3 + 258 * 3 = 777 bytes, 0309h, so its header gets 09h 03h. The first 257 runs
  // make 257 * 255 = 65535 bytes, exactly the limit; the run that passes it starts at 3 + 257 * 3
  // = 774, the offset the TooLong case expects.
  Bytes file{0x00, 0x00, 0x00};
  for (int i = 0; i < 258; ++i) file.insert(file.end(), {0x00, 0x41, 0xFF});
  file[1] = uint8_t(file.size());
  file[2] = uint8_t(file.size() >> 8);
  return file;
}

class UnpackRunProgram : public InTempDirectory {};

struct GoodCase {
  const char* name;
  friend void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.name; }
  Bytes packed;
  Bytes original;
};

class Unpacks : public UnpackRunProgram, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(Unpacks, WritesTheOriginal) {
  WriteFileBytes("x.RLE", GetParam().packed);
  // The old output is longer than the six bytes of FiveThenOne, so a tail left over from it would
  // show, and HeaderOnly has to empty it.
  WriteFileBytes("out.bin", Repeat(0x55, 100));
  ToolRun run = RunTool(Tool::UnpackRun, " x.RLE out.bin");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, UnpackRunSays(Done));
  EXPECT_EQ(ReadFileBytes("out.bin"), GetParam().original);
  // The one block left is the program's own, so both buffers were freed.
  EXPECT_EQ(run.blocksHeld, 1u);
  EXPECT_EQ(run.filesOpen, 0);
}

// In FiveThenOne the header is marker 00h and length 0007h; 00h 61h 05h then stands for five 61h,
// and 62h is copied as it is. ThreeHundred needs two codes because one run ends at 255: FFh + 2Dh
// is 255 + 45 = 300.
INSTANTIATE_TEST_SUITE_P(Files, Unpacks,
                         ::testing::Values(GoodCase{"FiveThenOne",
                                                    {0x00, 0x07, 0x00, 0x00, 0x61, 0x05, 0x62},
                                                    {0x61, 0x61, 0x61, 0x61, 0x61, 0x62}},
                                           GoodCase{"HeaderOnly", {0x00, 0x03, 0x00}, {}},
                                           GoodCase{"ThreeHundred",
                                                    {0x00, 0x09, 0x00, 0x00, 0x78, 0xFF, 0x00, 0x78,
                                                     0x2D},
                                                    Repeat(0x78, 300)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
  Bytes packed;  // written as x.RLE
  std::string tail;
  std::string profile;
  std::string message;
};

class UnpackRunRefusals : public UnpackRunProgram,
                          public ::testing::WithParamInterface<RefusalCase> {};

// An older out.bin is left exactly as it was.
TEST_P(UnpackRunRefusals, ReportFailAndWriteNothing) {
  const RefusalCase& c = GetParam();
  WriteFileBytes("x.RLE", c.packed);
  WriteFileBytes("out.bin", {0x55});
  ToolRun run = RunTool(Tool::UnpackRun, c.tail, c.profile);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, UnpackRunSays(c.message));
  EXPECT_EQ(ReadFileBytes("out.bin"), Bytes{0x55});
  EXPECT_EQ(ReadFileBytes("x.RLE"), c.packed);
  // Cases that stop before decoding name other.bin as a second or third word, so its absence shows
  // that no output was created.
  EXPECT_FALSE(fs::exists("other.bin"));
  EXPECT_EQ(run.blocksHeld, 1u);
  EXPECT_EQ(run.filesOpen, 0);
}

// Marker 00h, length 4 and the literal 41h: a valid file, so the cases that use it fail through
// their arguments or memory and not through its content.
const Bytes Good{0x00, 0x04, 0x00, 0x41};

INSTANTIATE_TEST_SUITE_P(
    Failures, UnpackRunRefusals,
    ::testing::Values(
        RefusalCase{"NoArgument", Good, "", "", Usage},
        RefusalCase{"OneName", Good, " x.RLE", "", Usage},
        RefusalCase{"ThreeNames", Good, " x.RLE out.bin other.bin", "", Usage},
        RefusalCase{"NoSuchFile", Good, " no.RLE other.bin", "", Usage},
        RefusalCase{"OntoItself", Good, " x.RLE X.rle", "", WouldOverwrite},
        RefusalCase{"OntoItselfByAnotherPath", Good, " x.RLE ./x.RLE", "", WouldOverwrite},
        RefusalCase{"ResizeRefused", Good, " x.RLE other.bin", "memory=100", NeedMemory},
        RefusalCase{"AllocationRefused", Good, " x.RLE other.bin", "memory=200", NeedMemory},
        RefusalCase{"ShorterThanHeader",
                    {0x00, 0x02},
                    " x.RLE out.bin",
                    "",
                    Damaged(": it is shorter than its 3-byte header")},
        RefusalCase{"LengthMismatch",
                    {0x00, 0x05, 0x00, 0x41},
                    " x.RLE out.bin",
                    "",
                    Damaged(": its header gives 5 bytes, the file has 4")},
        RefusalCase{"RunCutOff",
                    {0x00, 0x05, 0x00, 0x00, 0x41},
                    " x.RLE out.bin",
                    "",
                    Damaged(" at byte 3: the run is cut off")},
        RefusalCase{"RunTooShort",
                    {0x00, 0x06, 0x00, 0x00, 0x41, 0x03},
                    " x.RLE out.bin",
                    "",
                    Damaged(" at byte 3: a run of 3, not 4 to 255")},
        RefusalCase{"MarkerRun",
                    {0x07, 0x06, 0x00, 0x07, 0x07, 0x05},
                    " x.RLE out.bin",
                    "",
                    Damaged(" at byte 3: a run of the marker byte")},
        RefusalCase{"WrongMarker",
                    {0x03, 0x05, 0x00, 0x00, 0x01},
                    " x.RLE out.bin",
                    "",
                    Damaged(": its marker 03h should be 02h")},
        RefusalCase{"TooLong", TooManyRuns(), " x.RLE out.bin", "",
                    Damaged(" at byte 774: it unpacks to over 65535 bytes")},
        RefusalCase{"FileTooBig", Repeat(0x41, 65536), " x.RLE out.bin", "",
                    Damaged(": it is over 65535 bytes")}),
    [](const auto& info) { return std::string(info.param.name); });

struct LinkCase {
  const char* name;
  friend void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }
  // A function and not a ready link, because it has to run inside the test, once the temporary
  // directory is current and x.RLE exists.
  std::function<void()> link;  // makes y.bin another name of x.RLE
};

class UnpackRunThroughLinks : public UnpackRunProgram,
                              public ::testing::WithParamInterface<LinkCase> {};

TEST_P(UnpackRunThroughLinks, NeverUnpacksOntoTheInput) {
  WriteFileBytes("x.RLE", Good);
  GetParam().link();
  // The two names have nothing in common as text, so comparing names can't catch this;
  // WouldReplace has to find that they lead to one file.
  ToolRun run = RunTool(Tool::UnpackRun, " x.RLE y.bin");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, UnpackRunSays(WouldOverwrite));
  EXPECT_EQ(ReadFileBytes("x.RLE"), Good);
}

INSTANTIATE_TEST_SUITE_P(
    Links, UnpackRunThroughLinks,
    ::testing::Values(LinkCase{"Symbolic", [] { fs::create_symlink("x.RLE", "y.bin"); }},
                      LinkCase{"Hard", [] { fs::create_hard_link("x.RLE", "y.bin"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnpackRunProgram, RemovesAnOutputItCouldNotWrite) {
  WriteFileBytes("x.RLE", {0x00, 0x04, 0x00, 0x41});
  // /dev/full can be opened but fails writes for lack of space, so the tool gets past creating the
  // file and has to clean up after the failed write.
  fs::create_symlink("/dev/full", "out.bin");
  ToolRun run = RunTool(Tool::UnpackRun, " x.RLE out.bin");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, UnpackRunSays(CannotWrite));
  // symlink_status looks at the link itself. Following it would find /dev/full, which still exists
  // after the link is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status("out.bin")));
}

}  // namespace
}  // namespace rletool_test
