#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "emu/machine.h"
#include "pc/pc.h"

namespace {

namespace fs = std::filesystem;

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dosfiles-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    std::ofstream(dir_ / "data.bin", std::ios::binary) << "HELLO, DOS";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  emu::Machine machine_;
  emu::BindScope bind_{machine_};
  fs::path dir_;
};

TEST_F(DosFiles, ReadSeekAndWriteThroughFarMemory) {
  uint16_t handle = 0, done = 0;
  uint32_t position = 0;
  ASSERT_EQ(pc::dos::Open(path("data.bin").c_str(), pc::dos::Access::ReadOnly, handle), 0);
  ASSERT_EQ(pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromEnd, 0, position), 0);
  EXPECT_EQ(position, 10u);
  ASSERT_EQ(pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromStart, 7, position), 0);
  ASSERT_EQ(pc::dos::Read(handle, 0x2000, 0x10, 100, done), 0);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(pc::ReadByte(0x2000, 0x10), 'D');
  EXPECT_EQ(pc::ReadByte(0x2000, 0x12), 'S');
  EXPECT_EQ(pc::dos::Close(handle), 0);

  ASSERT_EQ(pc::dos::Create(path("out.bin").c_str(), 0, handle), 0);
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
  while ((error = pc::dos::Open(path("data.bin").c_str(), pc::dos::Access::ReadOnly, handle)) == 0)
    handles.push_back(handle);
  EXPECT_EQ(error, pc::dos::TooManyOpenFiles);
  EXPECT_EQ(handles.size(), 15u);  // 20 handles less the five standard ones
  pc::dos::Close(handles[3]);
  EXPECT_EQ(pc::dos::Open(path("data.bin").c_str(), pc::dos::Access::ReadOnly, handle), 0);
  EXPECT_EQ(handle, handles[3]);
}

TEST_F(DosFiles, ProgramLoaderBuildsThePrefixAndRelocates) {
  std::vector<uint8_t> image(64, 0);
  image[10] = 0x05;  // a segment word 0005h, relative to the image
  ASSERT_EQ(machine_.loadProgram(image, std::vector<uint32_t>{10}, " hello.txt"), 0);
  uint16_t psp = pc::dos::ProgramSegment();
  EXPECT_EQ(pc::ReadByte(psp, 0), 0xCD);
  EXPECT_EQ(pc::ReadByte(psp, 0x80), 10);
  EXPECT_EQ(pc::ReadByte(psp, 0x81), ' ');
  EXPECT_EQ(pc::ReadByte(psp, 0x8B), 0x0D);
  EXPECT_EQ(pc::ReadWord(uint16_t(psp + 0x10), 10), psp + 0x10 + 5);
  // The program owns the largest block, so a resize to FFFFh reports its size.
  uint16_t largest = 0;
  EXPECT_EQ(pc::dos::Resize(psp, 0xFFFF, largest), pc::dos::InsufficientMemory);
  EXPECT_EQ(largest, 600 * 64 - 1);
}

}  // namespace
