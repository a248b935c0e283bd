// Whole headless runs of the test card program: the same input gives the same
// frames and sound, and the options reach the machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "file_contents.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a scratch directory named after the process, so test processes running side
// by side do not share files. The tag given to run() keeps the outputs of several runs in one
// directory apart.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("headless-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "mouse.txt") << "# wander, then click\n5 10 10 0\n40 200 150 0\n70 200 150 1\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  int run(const std::string& tag, const std::string& extra = "") {
    std::string command = std::string(PCDEMO) + " --headless --mouse-script " + (dir_ / "mouse.txt").string() +
                          " --save-frame 30:" + (dir_ / (tag + "-30.png")).string() + " --save-frame 69:" +
                          (dir_ / (tag + "-69.png")).string() + " --wav " + (dir_ / (tag + ".wav")).string() +
                          " " + extra + " > " + (dir_ / (tag + ".out")).string() + " 2>&1 < /dev/null";
    // This is the wait status, not the exit code: on Linux a program that exits with 1 gives 256.
    return std::system(command.c_str());
  }
  fs::path dir_;
};

TEST_F(HeadlessRun, SameInputSameFramesAndSound) {
  ASSERT_EQ(run("a"), 0) << Slurp(dir_ / "a.out");
  ASSERT_EQ(run("b"), 0) << Slurp(dir_ / "b.out");
  for (const char* file : {"-30.png", "-69.png", ".wav"}) {
    std::string a = Slurp(dir_ / (std::string("a") + file)), b = Slurp(dir_ / (std::string("b") + file));
    // Slurp gives "" for a file that is missing, and two missing files would compare equal.
    EXPECT_FALSE(a.empty()) << file;
    EXPECT_EQ(a, b) << file;
  }
  // The script moves the mouse at frame 40, between the two saved frames. Equal images would mean
  // that the picture stood still.
  EXPECT_NE(Slurp(dir_ / "a-30.png"), Slurp(dir_ / "a-69.png"));
  // About one second of machine time: 70 frames.
  EXPECT_NEAR(double(fs::file_size(dir_ / "a.wav") - 44) / 4 / 48000, 70.0 / 70, 0.05);
}

TEST_F(HeadlessRun, MaxFramesEndsTheRunNormallyAndUnseenFramesAreReported) {
  // The run stops at 20 frames, before frames 30 and 69 come. The program still prints its closing
  // line, but the frame left unsaved turns the exit status into 1.
  EXPECT_EQ(run("c", "--max-frames 20"), 256) << Slurp(dir_ / "c.out");  // exit status 1
  EXPECT_NE(Slurp(dir_ / "c.out").find("pcdemo: done."), std::string::npos);
  EXPECT_NE(Slurp(dir_ / "c.out").find("frame 30 was never shown"), std::string::npos);
}

TEST_F(HeadlessRun, MachineProfileReachesTheProgram) {
  // The program's own message shows that the setting got through to the machine it runs on.
  EXPECT_EQ(run("d", "--machine mouse=0"), 256);
  EXPECT_NE(Slurp(dir_ / "d.out").find("No mouse driver."), std::string::npos);
}

}  // namespace
