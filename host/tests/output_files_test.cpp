// Output files written as they are made: a WAV grows on disk while it is
// recorded, is whole only once finished, and leaves nothing behind when it
// cannot be finished.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "output_file.h"
#include "wav_writer.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

uint32_t Le32(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
         uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("output-files-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(OutputFiles, WavStreamsToItsTemporaryAndIsPutInPlaceWhole) {
  fs::path path = dir_ / "sound.wav";
  std::vector<int16_t> second(2 * 48000);
  for (size_t i = 0; i < second.size(); ++i) second[i] = int16_t(i * 7919);
  files::WavWriter wav(path, 48000);
  // Ten seconds, a little at a time as a front end records it.
  for (int s = 0; s < 10; ++s)
    for (size_t frame = 0; frame < 48000; frame += 600) wav.add(second.data() + 2 * frame, 600);
  fs::path temporary = dir_ / "sound.wav.part";
  EXPECT_FALSE(fs::exists(path));
  ASSERT_TRUE(fs::exists(temporary));
  EXPECT_GT(fs::file_size(temporary), 9u * 192000) << "the samples are on disk, not held";
  ASSERT_EQ(wav.finish(), "");
  EXPECT_FALSE(fs::exists(temporary));

  std::string bytes = Slurp(path);
  ASSERT_EQ(bytes.size(), 44u + 10 * 192000);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32(bytes, 24), 48000u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(Le32(bytes, 40), 10u * 192000);
  for (size_t at : {size_t(0), size_t(12345), second.size() - 1}) {
    size_t offset = 44 + 9 * 192000 + at * 2;
    EXPECT_EQ(int16_t(uint8_t(bytes[offset]) | uint8_t(bytes[offset + 1]) << 8), second[at]) << at;
  }
}

TEST_F(OutputFiles, UnfinishedOrUnwritableLeavesNothing) {
  const int16_t frame[2] = {1, -1};
  {
    files::WavWriter wav(dir_ / "dropped.wav", 48000);
    wav.add(frame, 1);
  }
  files::WavWriter nowhere(dir_ / "missing" / "sound.wav", 48000);
  nowhere.add(frame, 1);
  EXPECT_EQ(nowhere.finish(), "cannot write " + (dir_ / "missing" / "sound.wav").string());
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(OutputFiles, AFileBeingReplacedStaysAsItWasUntilTheCommit) {
  fs::path path = dir_ / "log.txt";
  std::ofstream(path) << "old";
  {
    files::OutputFile file(path);
    file.write("new", 3);
    EXPECT_EQ(Slurp(path), "old");
  }
  EXPECT_EQ(Slurp(path), "old");
  files::OutputFile file(path);
  file.write("new!", 4);
  file.writeAt(3, "?", 1);
  ASSERT_EQ(file.commit(), "");
  EXPECT_EQ(Slurp(path), "new?");
  EXPECT_EQ(fs::directory_iterator(dir_)->path(), path);
}

}  // namespace
