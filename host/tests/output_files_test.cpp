// Output files: through a temporary of their own beside them, straight into
// what cannot be replaced, sets of them all together or not at all; a WAV
// grows on disk while it is recorded, is whole only once finished, and leaves
// nothing behind when it cannot be finished.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

#include "file_contents.h"
#include "output_file.h"
#include "wav_writer.h"

namespace {

namespace fs = std::filesystem;

uint32_t Le32(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
         uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "output-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  void put(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  // What the folder holds once the writing is over: no temporary stays.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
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
  EXPECT_FALSE(fs::exists(path));
  ASSERT_EQ(names().size(), 1u) << "the temporary beside it";
  fs::path temporary = dir_ / names()[0];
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

// Whatever lies beside the output under a name like the temporary's stays
// as it was; a link planted there is not followed.
TEST_F(OutputFiles, TheTemporaryHasANameOfItsOwn) {
  put("target.txt", "theirs");
  put("keep.mod.part", "mine");
  fs::create_symlink(dir_ / "target.txt", dir_ / "out.mod.part");
  ASSERT_EQ(files::WriteWholeFile(dir_ / "out.mod", "new"), "");
  ASSERT_EQ(files::WriteWholeFile(dir_ / "keep.mod", "kept"), "");
  EXPECT_EQ(Slurp(dir_ / "out.mod"), "new");
  EXPECT_FALSE(fs::is_symlink(dir_ / "out.mod"));
  EXPECT_EQ(Slurp(dir_ / "target.txt"), "theirs");
  EXPECT_EQ(Slurp(dir_ / "keep.mod.part"), "mine");
  EXPECT_EQ(names(), (std::vector<std::string>{"keep.mod", "keep.mod.part", "out.mod", "out.mod.part", "target.txt"}));
}

TEST_F(OutputFiles, ALongValidNameIsWritten) {
  const std::string name = std::string(247, 'n') + ".mod";  // 251 characters
  ASSERT_EQ(files::WriteWholeFile(dir_ / name, "long"), "");
  EXPECT_EQ(Slurp(dir_ / name), "long");
  EXPECT_EQ(names(), std::vector<std::string>{name});
}

struct DeviceCase {
  const char* name;
  friend void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }
  const char* device;
  bool written;
};

class OutputDevices : public OutputFiles, public ::testing::WithParamInterface<DeviceCase> {};

// A device is written straight: it stays what it is, and its answer counts.
TEST_P(OutputDevices, AreWrittenStraight) {
  fs::create_symlink(GetParam().device, dir_ / "out.wav");
  std::string failure = files::WriteWholeFile(dir_ / "out.wav", "sound");
  EXPECT_EQ(failure.empty(), GetParam().written) << failure;
  EXPECT_TRUE(fs::is_symlink(dir_ / "out.wav"));
  EXPECT_TRUE(fs::is_character_file(dir_ / "out.wav"));
  EXPECT_EQ(names(), std::vector<std::string>{"out.wav"});
}

INSTANTIATE_TEST_SUITE_P(Devices, OutputDevices,
                         ::testing::Values(DeviceCase{"Null", "/dev/null", true}, DeviceCase{"Full", "/dev/full", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SetCase {
  const char* name;
  friend void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }
  std::function<void(const fs::path& dir)> spoil;  // makes the second output fail
};

class OutputSets : public OutputFiles, public ::testing::WithParamInterface<SetCase> {};

// When one file of a set cannot be written, none is replaced.
TEST_P(OutputSets, AreReplacedTogetherOrNotAtAll) {
  put("image.img", "old image");
  GetParam().spoil(dir_);
  std::vector<std::string> before = names();
  std::string failure = files::WriteWholeFiles({{dir_ / "image.img", "new image"}, {dir_ / "image.d", "rule"}});
  EXPECT_NE(failure, "");
  EXPECT_EQ(Slurp(dir_ / "image.img"), "old image");
  EXPECT_EQ(names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OutputSets,
    ::testing::Values(SetCase{"Directory", [](const fs::path& dir) { fs::create_directory(dir / "image.d"); }},
                      SetCase{"FullDevice", [](const fs::path& dir) { fs::create_symlink("/dev/full", dir / "image.d"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// An output never committed leaves nothing behind.
TEST_F(OutputFiles, AnUncommittedOutputLeavesNoTrace) {
  put("out.png", "old");
  {
    files::OutputFile output(dir_ / "out.png");
    output.write("half", 4);
  }
  EXPECT_EQ(Slurp(dir_ / "out.png"), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"out.png"});
}

}  // namespace
