// The command-line tools and the modules that mag_add_module builds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "modsource.h"
#include "test_sources.h"

namespace modsource {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, so tests that need it to exist have to notice that themselves.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

// Gives each test its own directory under the system's temporary one, named after the test, so
// that tests running side by side do not share files.
class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("music_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was cut short may have left the directory behind; stale outputs could make a test
    // pass.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Returns the raw status of std::system, of which the tests use only zero or not zero. The paths
  // reach the shell unquoted, so they must hold no spaces. Every run overwrites stdout and stderr.
  int run(const std::string& command) {
    return std::system((command + " >" + (dir / "stdout").string() + " 2>" + (dir / "stderr").string()).c_str());
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a tool
  // reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }

  fs::path dir;
};

TEST_F(ToolTest, RefusalPrintsFileLineAndWritesNothing) {
  write("bad.modsrc", testing::OnePatternSong({{2, "| C-2 01 C41 | | | |"}}));
  write("out.mod", "old contents");
  int status = run(std::string(MODBUILD_PATH) + " " + (dir / "bad.modsrc").string() + " " + (dir / "out.mod").string());
  EXPECT_NE(status, 0);
  EXPECT_EQ(ReadText(dir / "stderr"), (dir / "bad.modsrc").string() + ":7:8: set volume C41 is above 40 (64)\n");
  EXPECT_EQ(ReadText(dir / "out.mod"), "old contents");
  EXPECT_FALSE(fs::exists(dir / "out.mod.partial"));
}

TEST_F(ToolTest, BuildsDumpsAndRebuildsTheSameBytes) {
  std::string source = ReadText(MAG_FLT4_FIXTURE_SOURCE);
  write("song.modsrc", source);
  ASSERT_EQ(run(std::string(MODBUILD_PATH) + " --length " + (dir / "song.modsrc").string() + " " + (dir / "song.mod").string()), 0);
  EXPECT_EQ(ReadText(dir / "stdout"), "13.560 s, 113 rows, then jumps back\n");
  ASSERT_EQ(run(std::string(MODDUMP_PATH) + " " + (dir / "song.mod").string()), 0);
  // The next run overwrites stdout, so the dump is copied away before it becomes a source.
  fs::copy_file(dir / "stdout", dir / "dumped.modsrc");
  ASSERT_EQ(run(std::string(MODBUILD_PATH) + " " + (dir / "dumped.modsrc").string() + " " + (dir / "again.mod").string()), 0);
  EXPECT_EQ(ReadBytes(dir / "song.mod"), ReadBytes(dir / "again.mod"));
  EXPECT_EQ(ReadBytes(dir / "song.mod"), BuildModule(source, "song.modsrc"));
}

TEST_F(ToolTest, DumpRefusesABrokenModule) {
  // 700 bytes reach past the 600-byte header of the 15-sample form but not to the end of its first
  // pattern at 600 + 1024 = 1624.
  write("short.mod", std::string(700, '\0'));
  EXPECT_NE(run(std::string(MODDUMP_PATH) + " " + (dir / "short.mod").string()), 0);
  EXPECT_NE(ReadText(dir / "stderr").find("short.mod: file ends at byte 700 inside the pattern data"), std::string::npos)
      << ReadText(dir / "stderr");
}

TEST_F(ToolTest, DepfileNamesTheWavInputs) {
  // The explicit length 44 keeps the zero bytes; without it the string would end at the first one.
  write("one.wav", std::string("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\xab\x20\0\0\xab\x20\0\0\x01\0\x08\0data\x08\0\0\0", 44) +
                       std::string(8, '\x90'));
  write("w.modsrc", "sample 1 \"w\" wav \"one.wav\"\n" + testing::PatternText(0, {}) + "order 0\n");
  ASSERT_EQ(run(std::string(MODBUILD_PATH) + " --depfile " + (dir / "w.d").string() + " " + (dir / "w.modsrc").string() + " " +
                (dir / "w.mod").string()),
            0)
      << ReadText(dir / "stderr");
  EXPECT_EQ(ReadText(dir / "w.d"), (dir / "w.mod").string() + ": " + (dir / "w.modsrc").string() + " " + (dir / "one.wav").string() + "\n");
}

TEST(MagAddModule, BuildsTheFixtureFromItsSource) {
  std::vector<std::uint8_t> built = ReadBytes(MAG_FLT4_FIXTURE_MODULE);
  // Stops here if the module is missing, since the signature check below indexes up to byte 1084.
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built, BuildModule(ReadText(MAG_FLT4_FIXTURE_SOURCE), "flt4.modsrc"));
  EXPECT_EQ(std::string(built.begin() + 1080, built.begin() + 1084), "FLT4");
}

}  // namespace
}  // namespace modsource
