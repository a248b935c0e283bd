// Output files: through a temporary of their own beside them, straight into
// what cannot be replaced, and sets of them all together or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "output_file.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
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

// Whatever lies beside the output under a name like the temporary's stays
// as it was; a link planted there is not followed.
TEST_F(OutputFiles, TheTemporaryHasANameOfItsOwn) {
  put("target.txt", "theirs");
  put("keep.mod.part", "mine");
  fs::create_symlink(dir_ / "target.txt", dir_ / "out.mod.part");
  ASSERT_EQ(files::WriteWholeFile(dir_ / "out.mod", "new"), "");
  ASSERT_EQ(files::WriteWholeFile(dir_ / "keep.mod", "kept"), "");
  EXPECT_EQ(Read(dir_ / "out.mod"), "new");
  EXPECT_FALSE(fs::is_symlink(dir_ / "out.mod"));
  EXPECT_EQ(Read(dir_ / "target.txt"), "theirs");
  EXPECT_EQ(Read(dir_ / "keep.mod.part"), "mine");
  EXPECT_EQ(names(), (std::vector<std::string>{"keep.mod", "keep.mod.part", "out.mod", "out.mod.part", "target.txt"}));
}

TEST_F(OutputFiles, ALongValidNameIsWritten) {
  const std::string name = std::string(247, 'n') + ".mod";  // 251 characters
  ASSERT_EQ(files::WriteWholeFile(dir_ / name, "long"), "");
  EXPECT_EQ(Read(dir_ / name), "long");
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
  EXPECT_EQ(Read(dir_ / "image.img"), "old image");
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
  EXPECT_EQ(Read(dir_ / "out.png"), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"out.png"});
}

}  // namespace
