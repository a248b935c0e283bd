/*
 * Runs the packing program on real files with a DOS command tail and checks its exit status, its
 * console text and what it leaves on disk. RunTool also reports the memory blocks and files still
 * held at the end, which shows leaks that the console would not. Output names, refusals and links
 * are tables, where a row prepares its files before the run; the remaining tests cover cases that
 * need checks of their own, mainly that a source or an unrelated file keeps its contents.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "test_bytes.h"
#include "tool_harness.h"

namespace rletool_test {
namespace {

namespace fs = std::filesystem;

// Answers a missing argument and also a name that cannot be opened as a regular file, such as a
// directory or a FIFO.
const std::string Usage = Line("Usez: PACKRUN fname.ext") + Line("Try another !!!");
const std::string NeedMemory = Line("Sorry but I need 130 kB of free memory");
// The refusal table gets this text with memory settings 200 and 254, and the smaller figure above
// with 100.
const std::string NeedAllMemory = Line("Sorry but I need 258 kB of free memory");
const std::string SourceTooBig = Line("Sorry but your source file is too big !!!");
const std::string NoSign = Line("Sorry but in this file I can't find any sign !!!");
const std::string PackedTooBig = Line("Sorry but the packed file would be over 65535 bytes !!!");
const std::string WouldOverwrite =
    Line("Sorry but the RLE file would overwrite your source file !!!");
const std::string CannotWrite = Line("Sorry but I can't write the RLE file !!!");
const std::string Done = Line("I realy did it !!!");

std::string PackRunSays(const std::string& message) { return Banner("PACKRUN 1.5") + message; }

// Looks at the link itself. Plain fs::exists follows links, so it would report a dangling link as
// absent.
bool Exists(const fs::path& path) { return fs::exists(fs::symlink_status(path)); }

class PackRunProgram : public InTempDirectory {};

TEST_F(PackRunProgram, PacksTheFileAndSaysSo) {
  WriteFileBytes("x.bin", {0x61, 0x61, 0x61, 0x61, 0x61, 0x62});
  ToolRun run = RunTool(Tool::PackRun, " x.bin");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, PackRunSays(Done));
  EXPECT_EQ(ReadFileBytes("x.RLE"), (Bytes{0x00, 0x07, 0x00, 0x00, 0x61, 0x05, 0x62}));
  EXPECT_EQ(ReadFileBytes("x.bin"), (Bytes{0x61, 0x61, 0x61, 0x61, 0x61, 0x62}));
  // The refusal tests expect the same one block and no open files, so success and failure must
  // release alike.
  EXPECT_EQ(run.blocksHeld, 1u);
  EXPECT_EQ(run.filesOpen, 0);
}

TEST_F(PackRunProgram, ReplacesAnOlderPackedFile) {
  WriteFileBytes("x.bin", Repeat(0x78, 300));
  // The old file is far longer than the new nine bytes, so any tail left from it would show.
  WriteFileBytes("x.RLE", Repeat(0x55, 1000));
  ASSERT_EQ(RunTool(Tool::PackRun, " x.bin").status, 0);
  EXPECT_EQ(ReadFileBytes("x.RLE"), (Bytes{0x00, 0x09, 0x00, 0x00, 0x78, 0xFF, 0x00, 0x78, 0x2D}));
}

TEST_F(PackRunProgram, AcceptsTheLargestFile) {
  WriteFileBytes("big.bin", Repeat(0x41, 65535));
  ToolRun run = RunTool(Tool::PackRun, " big.bin");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, PackRunSays(Done));
  Bytes packed = ReadFileBytes("big.RLE");
  // 65535 is 257 times 255, so the input becomes 257 full runs of three bytes each with no
  // remainder: 774 bytes with the header.
  ASSERT_EQ(packed.size(), 3u + 257u * 3u);
  EXPECT_EQ(packed[1] | packed[2] << 8, int(packed.size()));
}

struct NameCase {
  const char* name;
  friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
  // Starts with the blank that DOS leaves between the program name and its arguments.
  std::string tail;
  fs::path input;
  fs::path output;
};

class PackRunOutputNames : public PackRunProgram, public ::testing::WithParamInterface<NameCase> {};

// The tool runs in "work"; names may lead out of it.
TEST_P(PackRunOutputNames, ComeFromTheInputName) {
  const NameCase& c = GetParam();
  fs::create_directories("work");
  // "work" has to exist before this, because "work/../data" can be resolved only through a real
  // directory.
  fs::create_directories(fs::path("work") / c.input.parent_path());
  WriteFileBytes(fs::path("work") / c.input, {0x01, 0x02});
  // Comes after the input is written, since that path starts at the parent; from here on, the
  // tool's names and c.output are both relative to "work".
  fs::current_path("work");
  ToolRun run = RunTool(Tool::PackRun, c.tail);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadFileBytes(c.output), (Bytes{0x00, 0x05, 0x00, 0x01, 0x02}));
}

// With ".dat" or "xxxx" after it, the longest name a command tail carries.
const std::string LongName = std::string(121, 'n');

// The Long rows fill the tail to 126 characters: a blank, 121 letters and four more. Without an
// extension to replace, the output name then grows to 129 characters.
INSTANTIATE_TEST_SUITE_P(
    Names, PackRunOutputNames,
    ::testing::Values(NameCase{"Short", " x.c", "x.c", "x.RLE"},
                      NameCase{"DataBin", " data.bin", "data.bin", "data.RLE"},
                      NameCase{"NoExtension", " noext", "noext", "noext.RLE"},
                      NameCase{"DotInDirectory", " sub.d/x", "sub.d/x", "sub.d/x.RLE"},
                      NameCase{"UpAndAcross", " ../data/x.bin", "../data/x.bin", "../data/x.RLE"},
                      NameCase{"InnerBlank", " my file.txt", "my file.txt", "my file.RLE"},
                      NameCase{"Long", " " + LongName + ".dat", LongName + ".dat",
                               LongName + ".RLE"},
                      NameCase{"LongWithoutExtension", " " + LongName + "xxxx", LongName + "xxxx",
                               LongName + "xxxx.RLE"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
  // Null where the case needs no files.
  std::function<void()> prepare;
  std::string tail;
  // Machine settings for the run, such as "memory=100".
  std::string profile;
  std::string message;
  fs::path absent;  // what must not exist afterwards
};

class PackRunRefusals : public PackRunProgram, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PackRunRefusals, ReportFailAndLeaveNothing) {
  const RefusalCase& c = GetParam();
  // Calling an empty std::function would throw, so rows without preparation are skipped here.
  if (c.prepare) c.prepare();
  ToolRun run = RunTool(Tool::PackRun, c.tail, c.profile);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, PackRunSays(c.message));
  EXPECT_FALSE(Exists(c.absent));
  EXPECT_EQ(run.blocksHeld, 1u);
  EXPECT_EQ(run.filesOpen, 0);
}

void Input(const Bytes& bytes) { WriteFileBytes("x.bin", bytes); }

// The sizes sit just past their limits: 65536 bytes is one more than an input may have, and 65533
// literals plus three header bytes make 65536. BlankOnly looks for ".RLE", the name an empty input
// name would turn into. In LowerCaseRle the two names differ on a case-sensitive disk, yet the
// tool must treat them as one.
INSTANTIATE_TEST_SUITE_P(
    Failures, PackRunRefusals,
    ::testing::Values(RefusalCase{"NoArgument", nullptr, "", "", Usage, "x.RLE"},
                      RefusalCase{"BlankOnly", nullptr, " ", "", Usage, ".RLE"},
                      RefusalCase{"NoSuchFile", nullptr, " nothere.bin", "", Usage, "nothere.RLE"},
                      RefusalCase{"DirectoryAsInput", [] { fs::create_directory("d.bin"); },
                                  " d.bin", "", Usage, "d.RLE"},
                      RefusalCase{"TooBig", [] { Input(Repeat(0x41, 65536)); }, " x.bin", "",
                                  SourceTooBig, "x.RLE"},
                      RefusalCase{"EveryValue",
                                  [] {
                                    // All 256 values occur, which leaves no byte free to serve as
                                    // the marker.
                                    Input(Join({Literals(500), AllValues()}));
                                  },
                                  " x.bin", "", NoSign, "x.RLE"},
                      RefusalCase{"EveryValueShort", [] { Input(AllValues()); }, " x.bin", "",
                                  NoSign, "x.RLE"},
                      RefusalCase{"PackedTooBig", [] { Input(Literals(65533)); }, " x.bin", "",
                                  PackedTooBig, "x.RLE"},
                      RefusalCase{"LowerCaseRle", [] { WriteFileBytes("x.rle", {1}); }, " x.rle",
                                  "", WouldOverwrite, "x.RLE"},
                      RefusalCase{"ResizeRefused",
                                  [] {
                                    Input({1, 2});
                                  },
                                  " x.bin", "memory=100", NeedMemory, "x.RLE"},
                      RefusalCase{"AllocationRefused",
                                  [] {
                                    // Two bytes of input rule out file size as the cause; 200 gets
                                    // past the first memory check but not the second.
                                    Input({1, 2});
                                  },
                                  " x.bin", "memory=200", NeedAllMemory, "x.RLE"},
                      RefusalCase{"AllocationRefusedJustShort",
                                  [] {
                                    Input({1, 2});
                                  },
                                  " x.bin", "memory=254", NeedAllMemory, "x.RLE"},
                      RefusalCase{"OverFourGigabytes",
                                  [] {
                                    Input({1, 2});
                                    // 0x10000000A is 4 GB plus 10, so a size cut to 32 bits would
                                    // read as 10 and be accepted.
                                    fs::resize_file("x.bin", 0x10000000AULL);
                                  },
                                  " x.bin", "", SourceTooBig, "x.RLE"},
                      RefusalCase{"WriteFails",
                                  [] {
                                    Input({1, 2});
                                    // /dev/full can be opened but fails writes as if the disk were
                                    // full, which reaches the write error and not the create
                                    // error. Afterwards the link itself must be gone.
                                    fs::create_symlink("/dev/full", "x.RLE");
                                  },
                                  " x.bin", "", CannotWrite, "x.RLE"}),
    [](const auto& info) { return std::string(info.param.name); });

// The source keeps its contents when its own name is the output's.
TEST_F(PackRunProgram, NeverPacksAFileOntoItself) {
  // The input name already ends in .RLE, so the name made from it is identical.
  WriteFileBytes("x.RLE", {0x00, 0x04, 0x00, 0x41});
  ToolRun run = RunTool(Tool::PackRun, " x.RLE");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, PackRunSays(WouldOverwrite));
  EXPECT_EQ(ReadFileBytes("x.RLE"), (Bytes{0x00, 0x04, 0x00, 0x41}));
}

// As much memory as the message names is enough.
TEST_F(PackRunProgram, PacksInTheMemoryItAsksFor) {
  WriteFileBytes("x.bin", {1, 2});
  // The refusal table turns down 254, so this is the smallest whole setting that works.
  EXPECT_EQ(RunTool(Tool::PackRun, " x.bin", "memory=255").console, PackRunSays(Done));
}

struct LinkCase {
  const char* name;
  friend void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }
  std::function<void()> link;  // makes x.RLE another name of x.txt
};

class PackRunThroughLinks : public PackRunProgram, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PackRunThroughLinks, NeverPacksOntoTheSource) {
  // Ten equal bytes would pack to six, so an overwritten source could not pass the comparison
  // below.
  WriteFileBytes("x.txt", Repeat(0x41, 10));
  GetParam().link();
  ToolRun run = RunTool(Tool::PackRun, " x.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, PackRunSays(WouldOverwrite));
  EXPECT_EQ(ReadFileBytes("x.txt"), Repeat(0x41, 10));
}

// The names x.txt and x.RLE differ as text, so comparing spelling is not enough. A symbolic link
// can be followed to its target, but hard links are equal names that only the identity of the
// file, its device and inode, ties together.
INSTANTIATE_TEST_SUITE_P(
    Links, PackRunThroughLinks,
    ::testing::Values(LinkCase{"Symbolic", [] { fs::create_symlink("x.txt", "x.RLE"); }},
                      LinkCase{"Hard", [] { fs::create_hard_link("x.txt", "x.RLE"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// An older x.RLE that is another file's second name gets a file of its own.
TEST_F(PackRunProgram, ReplacesALinkedOutputWithoutTouchingItsFile) {
  WriteFileBytes("x.bin", {1, 2});
  WriteFileBytes("keep.bin", {7, 7});
  // Both names now share one inode, so truncating or writing x.RLE in place would change keep.bin
  // as well.
  fs::create_hard_link("keep.bin", "x.RLE");
  ASSERT_EQ(RunTool(Tool::PackRun, " x.bin").status, 0);
  EXPECT_EQ(ReadFileBytes("x.RLE"), (Bytes{0x00, 0x05, 0x00, 0x01, 0x02}));
  EXPECT_EQ(ReadFileBytes("keep.bin"), (Bytes{7, 7}));
}

// A FIFO is no file to pack. It has a writer, so that a tool that wrongly
// opens it goes on instead of waiting.
TEST_F(PackRunProgram, TakesAFifoForAFileItCannotOpen) {
  ASSERT_EQ(mkfifo("x.bin", 0600), 0);
  // On Linux, opening a FIFO for reading and writing succeeds at once without a partner. It must
  // stay open until the tool has returned.
  int writer = ::open("x.bin", O_RDWR | O_NONBLOCK);
  ToolRun run = RunTool(Tool::PackRun, " x.bin");
  ::close(writer);
  EXPECT_EQ(run.console, PackRunSays(Usage));
  EXPECT_FALSE(Exists("x.RLE"));
}

// An output that cannot be created leaves what is there as it was.
TEST_F(PackRunProgram, ReportsAnOutputItCannotCreate) {
  WriteFileBytes("x.bin", {1, 2});
  // A directory holds the output's name, so no file can be created there.
  fs::create_directory("x.RLE");
  ToolRun run = RunTool(Tool::PackRun, " x.bin");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, PackRunSays(CannotWrite));
  // Cleaning up after a failure must not reach this: std::filesystem::remove, for one, deletes an
  // empty directory as readily as a file.
  EXPECT_TRUE(fs::is_directory("x.RLE"));
  EXPECT_EQ(run.blocksHeld, 1u);
}

}  // namespace
}  // namespace rletool_test
