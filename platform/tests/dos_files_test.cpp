/*
 * Exercises the DOS file calls, the program loader and the file comparison against real host
 * files. The fixture gives each test a directory of its own holding a ten-byte data.bin, and a
 * bound machine whose far memory carries the data read and written. The parameterised suites add a
 * function to each case that prepares the directory, called by the test body once SetUp has made
 * it. Most checks go through the DOS error code first, then the handle, position or host file left
 * behind.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "emu/machine.h"
#include "pc/pc.h"

namespace {

namespace fs = std::filesystem;

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running side by side apart. A parameterised test's
    // name contains a slash, so the path can gain two levels, which is why create_directories is
    // used.
    dir_ = fs::temp_directory_path() / ("dosfiles-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    std::ofstream(dir_ / "data.bin", std::ios::binary) << "HELLO, DOS";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  emu::Machine machine_;
  // Declared after machine_, so it binds a machine already built and lets go before that machine
  // is destroyed.
  emu::BindScope bind_{machine_};
  fs::path dir_;
};

TEST_F(DosFiles, ReadSeekAndWriteThroughFarMemory) {
  uint16_t handle = 0, done = 0;
  uint32_t position = 0;
  ASSERT_EQ(pc::dos::Open(path("data.bin").c_str(), pc::dos::Access::ReadOnly, handle), 0);
  ASSERT_EQ(pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromEnd, 0, position), 0);
  EXPECT_EQ(position, 10u);
  // Offset 7 of "HELLO, DOS" is the D, with three bytes left. The read asks for 100 and gets 3
  // with error code 0: a short read is how the end of the file shows.
  ASSERT_EQ(pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromStart, 7, position), 0);
  ASSERT_EQ(pc::dos::Read(handle, 0x2000, 0x10, 100, done), 0);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(pc::ReadByte(0x2000, 0x10), 'D');
  EXPECT_EQ(pc::ReadByte(0x2000, 0x12), 'S');
  EXPECT_EQ(pc::dos::Close(handle), 0);

  ASSERT_EQ(pc::dos::Create(path("out.bin").c_str(), 0, handle), 0);
  // Writes out the three bytes the read above left at 2000h:0010h, so the far memory contents are
  // checked in both directions.
  ASSERT_EQ(pc::dos::Write(handle, 0x2000, 0x10, 3, done), 0);
  EXPECT_EQ(done, 3);
  pc::dos::Close(handle);
  std::ifstream written(path("out.bin"));
  std::string text;
  written >> text;
  EXPECT_EQ(text, "DOS");
}

TEST_F(DosFiles, ErrorCodesAsDosGivesThem) {
  uint16_t handle = 0, done = 0;
  uint32_t position = 0;
  EXPECT_EQ(pc::dos::Open(path("missing.bin").c_str(), pc::dos::Access::ReadOnly, handle),
            pc::dos::FileNotFound);
  EXPECT_EQ(pc::dos::Open(path("nodir/x.bin").c_str(), pc::dos::Access::ReadOnly, handle),
            pc::dos::PathNotFound);
  EXPECT_EQ(pc::dos::Open(dir_.string().c_str(), pc::dos::Access::ReadOnly, handle),
            pc::dos::AccessDenied);
  EXPECT_EQ(pc::dos::Create(path("nodir/x.bin").c_str(), 0, handle), pc::dos::PathNotFound);
  // 0 is a standard handle, which these calls refuse as well; 7 and 19 lie inside the table of 20
  // but were never opened; 20 is the first number past it.
  for (uint16_t bad : {uint16_t(0), uint16_t(7), uint16_t(19), uint16_t(20), uint16_t(0xFFFF)}) {
    EXPECT_EQ(pc::dos::Read(bad, 0x2000, 0, 1, done), pc::dos::InvalidHandle) << bad;
    EXPECT_EQ(pc::dos::Close(bad), pc::dos::InvalidHandle) << bad;
    EXPECT_EQ(pc::dos::MoveFilePointer(bad, pc::dos::Seek::FromStart, 0, position),
              pc::dos::InvalidHandle);
  }
  EXPECT_EQ(pc::dos::Delete(path("missing.bin").c_str()), pc::dos::FileNotFound);
}

TEST_F(DosFiles, TooManyOpenFiles) {
  std::vector<uint16_t> handles;
  uint16_t handle = 0, error = 0;
  // The handle is stored only after a successful open, so the refused one never enters the list.
  while ((error = pc::dos::Open(path("data.bin").c_str(), pc::dos::Access::ReadOnly, handle)) == 0)
    handles.push_back(handle);
  EXPECT_EQ(error, pc::dos::TooManyOpenFiles);
  EXPECT_EQ(handles.size(), 15u);  // 20 handles less the five standard ones
  // The table is full, so the closed handle is the only one free and the next open has to return
  // it.
  pc::dos::Close(handles[3]);
  EXPECT_EQ(pc::dos::Open(path("data.bin").c_str(), pc::dos::Access::ReadOnly, handle), 0);
  EXPECT_EQ(handle, handles[3]);
}

TEST_F(DosFiles, ProgramLoaderBuildsThePrefixAndRelocates) {
  std::vector<uint8_t> image(64, 0);
  image[10] = 0x05;  // a segment word 0005h, relative to the image
  // The image is loaded right after the 100h-byte prefix, that is 10h paragraphs on, and the
  // listed word at offset 10 has that load segment added to it.
  ASSERT_EQ(machine_.loadProgram(image, std::vector<uint32_t>{10}, " hello.txt"), 0);
  uint16_t psp = pc::dos::ProgramSegment();
  EXPECT_EQ(pc::ReadByte(psp, 0), 0xCD);
  // The command tail's length byte counts the ten characters of " hello.txt" at 81h to 8Ah, but
  // not the carriage return that follows at 8Bh.
  EXPECT_EQ(pc::ReadByte(psp, 0x80), 10);
  EXPECT_EQ(pc::ReadByte(psp, 0x81), ' ');
  EXPECT_EQ(pc::ReadByte(psp, 0x8B), 0x0D);
  EXPECT_EQ(pc::ReadWord(uint16_t(psp + 0x10), 10), psp + 0x10 + 5);
  // The program owns the largest block, so a resize to FFFFh reports its size.
  uint16_t largest = 0;
  EXPECT_EQ(pc::dos::Resize(psp, 0xFFFF, largest), pc::dos::InsufficientMemory);
  // 600 KB is 600 * 64 = 38400 paragraphs; one goes to the block's own header, leaving 38399.
  EXPECT_EQ(largest, 600 * 64 - 1);
}

// A host file beyond what 32 bits address shows as the largest file DOS knows;
// its size never wraps to a small one.
TEST_F(DosFiles, PositionsBeyondFourGigabytesStopAtTheLargest) {
  // Ten bytes over 4 GB, so a size cut to 32 bits would come out as 10.
  const off_t size = 0x10000000AL;  // 4 294 967 306 bytes, sparse
  std::ofstream(path("huge.bin")).close();
  ASSERT_EQ(truncate(path("huge.bin").c_str(), size), 0);
  uint16_t handle = 0;
  uint32_t position = 0;
  ASSERT_EQ(pc::dos::Open(path("huge.bin").c_str(), pc::dos::Access::ReadOnly, handle), 0);
  ASSERT_EQ(pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromEnd, 0, position), 0);
  EXPECT_EQ(position, 0xFFFFFFFFu);
  ASSERT_EQ(pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromCurrent, 20, position), 0);
  EXPECT_EQ(position, 0xFFFFFFFFu);
  // From the start the distance is unsigned.
  ASSERT_EQ(pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromStart, 0x80000000u, position), 0);
  EXPECT_EQ(position, 0x80000000u);
  // From the current position the distance is signed: FFFFFFF0h means 16 back, so 80000000h
  // becomes 7FFFFFF0h. Taken as unsigned it would run past the limit and stop at FFFFFFFFh.
  ASSERT_EQ(pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromCurrent, uint32_t(-16), position), 0);
  EXPECT_EQ(position, 0x7FFFFFF0u);
  pc::dos::Close(handle);
}

// One kind of name that exists but is no regular file. PrintTo lets a failing test show the case's
// name instead of the raw bytes of the struct.
struct NotAFile {
  const char* name;
  friend void PrintTo(const NotAFile& c, std::ostream* out) { *out << c.name; }
  std::function<std::string(const fs::path& dir)> make;  // returns the path to open
};

// Adding only the parameter interface lets the suite reuse the DosFiles fixture, which plain
// TEST_F tests share.
class DosFilesNotAFile : public DosFiles, public ::testing::WithParamInterface<NotAFile> {};

// Only regular files open. A FIFO is given a writer, so that an open that
// wrongly accepts it returns instead of waiting.
TEST_P(DosFilesNotAFile, OpenIsDenied) {
  std::string name = GetParam().make(dir_);
  int writer = -1;
  struct stat info {};
  // The FIFO is opened for reading and writing because on Linux that returns at once, without
  // waiting for another end. For other kinds writer stays -1 and nothing is closed later.
  if (stat(name.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) writer = ::open(name.c_str(), O_RDWR | O_NONBLOCK);
  for (auto access : {pc::dos::Access::ReadOnly, pc::dos::Access::ReadWrite}) {
    uint16_t handle = 0;
    EXPECT_EQ(pc::dos::Open(name.c_str(), access, handle), pc::dos::AccessDenied) << name;
  }
  // A refused open must not keep a place in the handle table.
  EXPECT_EQ(machine_.files().openCount(), 0);
  if (writer >= 0) ::close(writer);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DosFilesNotAFile,
    ::testing::Values(NotAFile{"Directory", [](const fs::path& dir) { return dir.string(); }},
                      NotAFile{"Fifo",
                               [](const fs::path& dir) {
                                 std::string name = (dir / "pipe.txt").string();
                                 EXPECT_EQ(mkfifo(name.c_str(), 0600), 0);
                                 return name;
                               }},
                      NotAFile{"Device", [](const fs::path&) { return std::string("/dev/zero"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule holds for Create too: a name already taken by a FIFO is denied, and no handle stays in
// use.
TEST_F(DosFiles, CreateRefusesAFifo) {
  ASSERT_EQ(mkfifo(path("pipe.txt").c_str(), 0600), 0);
  uint16_t handle = 0;
  EXPECT_EQ(pc::dos::Create(path("pipe.txt").c_str(), 0, handle), pc::dos::AccessDenied);
  EXPECT_EQ(machine_.files().openCount(), 0);
}

// A way to make out.bin lead to another file before the test creates it.
struct OtherName {
  const char* name;
  friend void PrintTo(const OtherName& c, std::ostream* out) { *out << c.name; }
  std::function<void(const fs::path& target, const fs::path& link)> make;
};

class DosFilesOtherName : public DosFiles, public ::testing::WithParamInterface<OtherName> {};

// Creating through a second name of a file gives that name a file of its own;
// the file behind it keeps its contents.
TEST_P(DosFilesOtherName, CreateLeavesTheOtherFileAlone) {
  GetParam().make(dir_ / "data.bin", dir_ / "out.bin");
  uint16_t handle = 0, done = 0;
  pc::WriteByte(0x2000, 0, 'X');
  ASSERT_EQ(pc::dos::Create(path("out.bin").c_str(), 0, handle), 0);
  ASSERT_EQ(pc::dos::Write(handle, 0x2000, 0, 1, done), 0);
  // Closed before the host streams read the files back, so the comparison sees the finished
  // contents.
  pc::dos::Close(handle);
  std::ifstream data(path("data.bin")), out(path("out.bin"));
  std::string dataText, outText;
  std::getline(data, dataText);
  std::getline(out, outText);
  EXPECT_EQ(dataText, "HELLO, DOS");
  EXPECT_EQ(outText, "X");
  // For the dangling link this is the deciding check: writing through it would leave data.bin
  // intact and still read back "X", but out.bin would remain a link.
  EXPECT_FALSE(fs::is_symlink(path("out.bin")));
}

INSTANTIATE_TEST_SUITE_P(
    Links, DosFilesOtherName,
    ::testing::Values(OtherName{"SymbolicLink", [](const fs::path& t, const fs::path& l) { fs::create_symlink(t, l); }},
                      OtherName{"HardLink", [](const fs::path& t, const fs::path& l) { fs::create_hard_link(t, l); }},
                      OtherName{"DanglingLink",
                                [](const fs::path& t, const fs::path& l) {
                                  // The target is never created, so the link points at nothing;
                                  // data.bin only supplies the directory.
                                  fs::create_symlink(t.parent_path() / "elsewhere.bin", l);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

struct SameFileCase {
  const char* name;
  friend void PrintTo(const SameFileCase& c, std::ostream* out) { *out << c.name; }
  std::function<void(const fs::path& dir)> make;  // makes b.bin beside data.bin
  bool same;
};

class DosFilesSameFile : public DosFiles, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(DosFilesSameFile, ComparesTheFilesThemselves) {
  GetParam().make(dir_);
  EXPECT_EQ(pc::dos::SameFile(path("data.bin").c_str(), path("b.bin").c_str()), GetParam().same);
  // Asked in both orders, since the answer must not depend on which name comes first.
  EXPECT_EQ(pc::dos::SameFile(path("b.bin").c_str(), path("data.bin").c_str()), GetParam().same);
}

// The relative link target is resolved from the link's own directory, not the working directory.
// The copy has equal contents yet counts as different, and a name with no file behind it gives
// false.
INSTANTIATE_TEST_SUITE_P(
    Names, DosFilesSameFile,
    ::testing::Values(
        SameFileCase{"SymbolicLink", [](const fs::path& d) { fs::create_symlink("data.bin", d / "b.bin"); }, true},
        SameFileCase{"HardLink", [](const fs::path& d) { fs::create_hard_link(d / "data.bin", d / "b.bin"); }, true},
        SameFileCase{"Copy", [](const fs::path& d) { fs::copy_file(d / "data.bin", d / "b.bin"); }, false},
        SameFileCase{"Missing", [](const fs::path&) {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
