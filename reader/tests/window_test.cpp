// magreader-gus in a real window on a virtual X display, driven through the
// host's own mouse: the window shows the main menu, and a click on a menu
// line opens that section, exactly as a headless run renders them.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "recorder/image_files.h"
#include "xwd_image.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
  return text;
}

int Field(const std::string& shell, const std::string& name) {
  auto at = shell.find(name + "=");
  return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + name.size() + 1);
}

class ReaderWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("reader-window-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The frames a headless run shows with the pointer where xdotool will put it.
  void renderExpected(int clickX, int clickY) {
    std::ofstream(dir_ / "mouse.txt") << "20 " << clickX << " " << clickY << " 1\n21 " << clickX << " " << clickY
                                      << " 0\n";
    std::string command = "cd " + dir_.string() + " && echo 2 | " + READER + " --headless --mouse-script mouse.txt" +
                          " --save-frame 15:menu.png --save-frame 40:section.png --max-frames 40 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // Compares the window's client area with a 320x200 frame at 2x square pixels.
  int wrongPixels(const std::string& png, int left, int top) {
    std::vector<uint32_t> expected;
    int width = 0, height = 0;
    EXPECT_TRUE(host::ReadPng(png, expected, width, height)) << png;
    host_test::Screenshot shot;
    EXPECT_EQ(host_test::TakeScreenshot(shot), "");
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        wrong += shot.at(left + 2 * x, top + 2 * y) != (expected[size_t(y * 320 + x)] & 0xFFFFFF);
    return wrong;
  }

  fs::path dir_;
};

TEST_F(ReaderWindow, ShowsTheMenuAndAHostClickOpensASection) {
  // Main menu line 6 opens a section (the content's first link).
  const int clickX = 60, clickY = 2 + 8 * 6 + 4;
  renderExpected(clickX, clickY);
  std::system("xdotool mousemove 0 0");
  std::ofstream(dir_ / "keys.txt") << "2";
  std::string command = "(cd " + dir_.string() + " && exec " + READER +
                        " --scale 2 --square-pixels < keys.txt > run.out 2>&1) & echo $!";
  int pid = std::atoi(Output(command).c_str());
  ASSERT_GT(pid, 0);
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    std::this_thread::sleep_for(100ms);
    window = Output("xdotool search --name '^VELMOOR$' 2>/dev/null | head -n 1");
  }
  ASSERT_FALSE(window.empty()) << "no window";
  window.erase(window.find_last_not_of("\n") + 1);
  std::this_thread::sleep_for(1500ms);
  std::string geometry = Output("xdotool getwindowgeometry --shell " + window);
  int left = Field(geometry, "X"), top = Field(geometry, "Y");
  EXPECT_EQ(wrongPixels((dir_ / "menu.png").string(), left, top), 0);

  system(("xdotool mousemove --window " + window + " " + std::to_string(2 * clickX) + " " +
          std::to_string(2 * clickY) + " click 1")
             .c_str());
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(wrongPixels((dir_ / "section.png").string(), left, top), 0);

  // A press of 0.3 s on back acts once, as a key would: it climbs to the main
  // menu, not on out of the magazine.
  const int backX = 303, backY = 64;
  system(("xdotool mousemove --window " + window + " " + std::to_string(2 * backX) + " " +
          std::to_string(2 * backY) + " mousedown 1 sleep 0.3 mouseup 1")
             .c_str());
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(kill(pid, 0), 0) << "one press left the magazine";

  // Ctrl-C ends the program through its orderly shutdown (no window manager
  // runs here to turn a close click into a close request).
  kill(pid, SIGINT);
  int status = -1;
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(100ms);
    if (kill(pid, 0) != 0) {
      status = 0;
      break;
    }
  }
  EXPECT_EQ(status, 0) << "the program did not end";
  std::ifstream run(dir_ / "run.out");
  std::stringstream text;
  text << run.rdbuf();
  EXPECT_NE(text.str().find("ZOLUM = LAME"), std::string::npos) << text.str();
}

}  // namespace
