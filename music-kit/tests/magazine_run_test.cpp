// The mixing build as a user runs it, headless: whatever tombrel.mo5 is, the
// magazine runs to its sign-off and the kit reports nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit_session.h"
#include "test_module.h"

namespace {

namespace fs = std::filesystem;

struct MagazineRunResult {
  int status = -1;
  std::string output;
  std::string errors;
  std::vector<int16_t> sound;
};

std::string Slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs magreader in a folder of its own holding `module` as tombrel.mo5
// (none when empty), with the dialog's answers on standard input.
MagazineRunResult RunMagazine(const std::string& name, const std::vector<uint8_t>& module, const std::string& keys) {
  // The process id keeps test processes running side by side apart, and the name keeps apart two
  // runs within one test.
  fs::path folder = fs::temp_directory_path() / ("magreader-" + std::to_string(getpid()) + "-" + name);
  fs::create_directories(folder);
  if (!module.empty()) kit_test::WriteFile((folder / "tombrel.mo5").string(), module);
  std::ofstream(folder / "keys") << keys;
  std::string mixer = kit_test::ChosenMixerIsOwn() ? "own" : "libopenmpt";
  // At 70 frames a second, 140 frames are two seconds. The file names are relative to the folder,
  // so a failed cd must stop the command, which && sees to.
  std::string command = "cd '" + folder.string() + "' && '" MAGREADER_PATH "' --kit-mixer " + mixer +
                        " --headless --max-frames 140 --wav sound.wav < keys > output 2> errors";
  MagazineRunResult run;
  run.status = std::system(command.c_str());
  run.output = Slurp(folder / "output");
  run.errors = Slurp(folder / "errors");
  std::string wav = Slurp(folder / "sound.wav");
  // Skips the 44-byte WAV header; a missing file reads as empty and leaves no samples. An odd last
  // byte is dropped: 101 bytes end at 100, which gives 28 samples.
  if (wav.size() > 44)
    run.sound.assign(reinterpret_cast<const int16_t*>(wav.data() + 44),
                     reinterpret_cast<const int16_t*>(wav.data() + wav.size() - wav.size() % 2));
  fs::remove_all(folder);
  return run;
}

// True for no samples at all, so callers check the length as well.
bool Silent(const std::vector<int16_t>& sound) {
  for (int16_t sample : sound)
    if (sample != 0) return false;
  return true;
}

TEST(MagazineRun, PlaysTheModule) {
  MagazineRunResult run = RunMagazine("module", kit_test::MagazineModule(), "651C");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_NE(run.output.find("ZOLUM = LAME"), std::string::npos) << run.output;
  EXPECT_FALSE(run.sound.empty());
  EXPECT_FALSE(Silent(run.sound));
}

class MagazineWithoutMusic : public ::testing::TestWithParam<const char*> {};

TEST_P(MagazineWithoutMusic, RunsAndReportsNothing) {
  // The run with music is the reference: the other must match its screen text and the length of
  // its sound, and differ only in being silent.
  MagazineRunResult played = RunMagazine("played", kit_test::MagazineModule(), "651C");
  // Stays empty for "missing", and RunMagazine() then writes no module file.
  std::vector<uint8_t> module;
  if (std::string(GetParam()) == "six-channel") {
    kit_test::ModulePlan plan = kit_test::SongPlan();
    plan.mark = "6CHN";
    plan.channels = 6;
    module = kit_test::WriteModule(plan);
  }
  MagazineRunResult run = RunMagazine(GetParam(), module, "651C");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, played.output) << "the same screen as with music";
  EXPECT_EQ(run.sound.size(), played.sound.size());
  EXPECT_TRUE(Silent(run.sound));
}

INSTANTIATE_TEST_SUITE_P(Modules, MagazineWithoutMusic, ::testing::Values("missing", "six-channel"),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the hyphen in "six-channel" cannot go in as it is.
                           std::string name = info.param;
                           return name == "missing" ? std::string("Missing") : std::string("SixChannel");
                         });

}  // namespace
