// MAGREADG.EXE in DOSBox against the host build of the same sources: the same
// console bytes and exit status, and screens equal pixel for pixel to the
// headless host frames of the same mouse path. The walk runs under LAUNCH /C,
// which would add a line for every vector, the interrupt mask, the video mode
// or the free memory not given back as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "recorder/image_files.h"
#include "dosbox_session.h"
#include "host_run.h"
#include "reader_places.h"

namespace {

namespace fs = std::filesystem;

using namespace reader_places;

// The base-port prompt ignores the 'x' and takes the 2: the card at 220h.
const std::string Keys = "x2";

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "magreadg-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

std::vector<uint32_t> Pixels(const fs::path& png) {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (!host::ReadPng(png.string(), pixels, width, height) || width != 320 || height != 200)
    pixels.clear();
  return pixels;
}

// How many pixels differ and the box around them, as a failure shows it.
std::string Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) return "a screen is missing";
  size_t count = 0;
  int left = 320, right = -1, top = 200, bottom = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      if (a[size_t(y * 320 + x)] == b[size_t(y * 320 + x)]) continue;
      ++count;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ in x " + std::to_string(left) + "-" +
         std::to_string(right) + ", y " + std::to_string(top) + "-" + std::to_string(bottom);
}

void PutReader(const dosbox::Session& dos) {
  dos.copy(MAGREADG_EXE);
  fs::copy_file(MODULE_FILE, dos.folder() / "TOMBREL.MO5");
}

TEST(DosReader, NoVgaIsRefusedAsOnTheHost) {
  dosbox::CommandRun expected =
      dosbox::RunHost(HOST_READER, "--headless --machine vga=0 </dev/null");
  dosbox::Session dos({"ega", "max"});
  PutReader(dos);
  std::vector<dosbox::CommandRun> runs = dos.run({"MAGREADG"});
  EXPECT_NE(expected.console.find("ERR002"), std::string::npos);
  EXPECT_EQ(runs[0].console, expected.console);
  EXPECT_EQ(runs[0].status, expected.status);
}

// The machines DOSBox has no setting for, made by LAUNCH.EXE: no mouse driver,
// and a block that can grow to exactly the 512 KB the reader asks for, or one
// paragraph less. Each against the host machine that fails the same checks.
struct LaunchCase {
  const char* name;
  friend void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }
  std::string launchOptions;
  std::string hostMachine;
};

class DosReaderLaunched : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(DosReaderLaunched, FailsTheChecksOfTheHostMachine) {
  dosbox::CommandRun expected = dosbox::RunHost(
      HOST_READER, "--headless --machine " + GetParam().hostMachine + " </dev/null");
  dosbox::Session dos;
  PutReader(dos);
  dos.copy(LAUNCH_EXE);
  std::vector<dosbox::CommandRun> runs = dos.run({"LAUNCH " + GetParam().launchOptions + " MAGREADG.EXE"});
  EXPECT_NE(expected.console.find("ERR001"), std::string::npos);
  EXPECT_EQ(runs[0].console, expected.console);
  EXPECT_EQ(runs[0].status, expected.status);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, DosReaderLaunched,
    ::testing::Values(LaunchCase{"NoMouseDriver", "/M", "mouse=0"},
                      LaunchCase{"ExactlyTheMemory", "/M /F:8000", "mouse=0"},
                      LaunchCase{"OneParagraphLess", "/M /F:7FFF", "mouse=0,memory=300"}),
    [](const auto& info) { return std::string(info.param.name); });

// Screenshots until one equals `expected`, with `retry` between them; what
// still differs when none did. The program's pace under DOSBox follows the
// host's load, so a screen is awaited, not looked at after a fixed time.
std::string AwaitFrame(dosbox::Window& window, const std::vector<uint32_t>& expected,
                       const std::function<void()>& retry = [] {}) {
  std::vector<uint32_t> shot;
  if (window.awaitShot([&](const fs::path& png) {
        shot = Pixels(png);
        if (Differences(shot, expected).empty()) return true;
        retry();
        return false;
      }))
    return "";
  return Differences(shot, expected);
}

void ClickIn(dosbox::Window& window, Click at) {
  EXPECT_TRUE(window.click(at.x, at.y, NeutralX, NeutralY))
      << "the click at " << at.x << ", " << at.y << " was never taken";
}

// The magazine's screen is up once two screenshots in a row are the same at
// 320x200: the program has set its mode and its pointer, and revealed the
// page (a module that takes long to load delays it).
void AwaitMagazine(dosbox::Window& window) {
  EXPECT_TRUE(window.awaitScreen(320, 200)) << "the magazine's screen never came";
  window.awaitSettled();
  window.moveTo(NeutralX, NeutralY);
}

// A path for both machines: after the first screen, clicks, each with the
// screen it leads to, but the last, which ends the program.
struct Step {
  Click click;
  const char* screen;
};
constexpr const char* FirstScreen = "menu";

// The host takes a path as a mouse script with a step every 20 frames, long
// enough for any reveal; each screen is saved on its step's last frame.
std::string HostOptions(const fs::path& folder, const std::vector<Step>& path) {
  std::ofstream script(folder / "mouse.txt");
  script << "1 " << NeutralX << " " << NeutralY << " 0\n";
  std::string options = "--headless --mouse-script mouse.txt --max-frames 400 --save-frame 19:" +
                        std::string(FirstScreen) + ".png";
  int frame = 0;
  for (const Step& step : path) {
    frame += 20;
    script << frame << " " << step.click.x << " " << step.click.y << " 1\n"
           << frame + 1 << " " << NeutralX << " " << NeutralY << " 0\n";
    if (step.screen)
      options += " --save-frame " + std::to_string(frame + 19) + ":" + step.screen + ".png";
  }
  return options;
}

// The path in DOSBox, run number `command`, every screen awaited until it is
// the host's in `frames`; how many were.
size_t WalkInDosBox(dosbox::Window& window, const std::vector<Step>& path, const fs::path& frames,
                    size_t command) {
  size_t matched = 0;
  auto compare = [&](const char* screen) {
    std::string differences = AwaitFrame(window, Pixels(frames / (std::string(screen) + ".png")));
    EXPECT_EQ(differences, "") << screen << " in run " << command;
    matched += differences.empty();
  };
  AwaitMagazine(window);
  // A move DOSBox took before the program had set its ranges lands elsewhere:
  // the pointer is moved again until it is on the neutral place.
  std::string differences =
      AwaitFrame(window, Pixels(frames / (std::string(FirstScreen) + ".png")), [&] {
        window.moveTo(NeutralX - 2, NeutralY);
        window.moveTo(NeutralX, NeutralY);
      });
  EXPECT_EQ(differences, "") << FirstScreen << " in run " << command;
  matched += differences.empty();
  for (const Step& step : path) {
    if (!step.screen) {
      EXPECT_TRUE(window.signOff(step.click.x, step.click.y, command)) << "run " << command << " never ended";
      continue;
    }
    ClickIn(window, step.click);
    compare(step.screen);
  }
  return matched;
}

size_t ScreenCount(const std::vector<Step>& path) {
  return 1 + size_t(std::count_if(path.begin(), path.end(), [](const Step& step) { return step.screen; }));
}

const std::vector<Step> Walk = {{FirstSection, "contents"},
                                {FirstArticle, "article"},
                                {Done, "contents-again"},
                                {Done, "menu-again"},
                                {Done, nullptr}};

TEST(DosReader, WalkGivesTheHostFramesAndConsole) {
  TempFolder host;
  std::ofstream(host.path / "keys.txt") << Keys;
  fs::copy_file(MODULE_FILE, host.path / "tombrel.mo5");
  dosbox::CommandRun expected =
      dosbox::RunHost(HOST_READER, HostOptions(host.path, Walk) + " <keys.txt", host.path);

  dosbox::Session dos({"svga_s3", "fixed 20000"});
  PutReader(dos);
  dos.copy(LAUNCH_EXE);
  size_t matched = 0;
  dosbox::Drive drive{RangeX, RangeY, [&](dosbox::Window& window) {
                        matched = WalkInDosBox(window, Walk, host.path, 0);
                      }};
  std::vector<dosbox::CommandRun> runs =
      dos.runInWindow({"LAUNCH /C MAGREADG.EXE"}, dosbox::Bytes(Keys.begin(), Keys.end()), drive);

  EXPECT_EQ(matched, ScreenCount(Walk));
  EXPECT_NE(expected.console.find("ZOLUM = LAME"), std::string::npos);
  EXPECT_EQ(runs[0].console, expected.console);
  EXPECT_EQ(runs[0].status, expected.status);
}

// What the music cannot use (no module, a damaged one, no card at the chosen
// port) leaves the magazine running silent: its menu is the host's, the back
// button on it signs off as on the host, under LAUNCH /C, and a second run in
// the same DOS behaves as the first.
struct MusicCase {
  const char* name;
  friend void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.name; }
  bool module;
  std::string moduleBytes;  // in place of the magazine's module when not empty
  std::string keys;
  std::string hostMachine;
};

const std::vector<Step> SignOff = {{Done, nullptr}};

class DosReaderMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(DosReaderMusic, SignsOffAsOnTheHostTwice) {
  const MusicCase& c = GetParam();
  TempFolder host;
  std::ofstream(host.path / "keys.txt") << c.keys;
  std::string hostModule = (host.path / "tombrel.mo5").string();
  if (!c.moduleBytes.empty()) std::ofstream(hostModule, std::ios::binary) << c.moduleBytes;
  else if (c.module) fs::copy_file(MODULE_FILE, hostModule);
  dosbox::CommandRun expected = dosbox::RunHost(
      HOST_READER,
      HostOptions(host.path, SignOff) + " --machine " + c.hostMachine + " <keys.txt", host.path);

  dosbox::Session dos({"svga_s3", "fixed 20000"});
  dos.copy(MAGREADG_EXE);
  dos.copy(LAUNCH_EXE);
  if (!c.moduleBytes.empty()) dos.put("TOMBREL.MO5", dosbox::Bytes(c.moduleBytes.begin(), c.moduleBytes.end()));
  else if (c.module) fs::copy_file(MODULE_FILE, dos.folder() / "TOMBREL.MO5");
  size_t matched = 0;
  dosbox::Drive drive{RangeX, RangeY, [&](dosbox::Window& window) {
                        for (size_t run = 0; run < 2; ++run)
                          matched += WalkInDosBox(window, SignOff, host.path, run);
                      }};
  std::vector<dosbox::CommandRun> runs = dos.runInWindow(
      {"LAUNCH /C MAGREADG.EXE", "LAUNCH /C MAGREADG.EXE"}, dosbox::Bytes(c.keys.begin(), c.keys.end()), drive);

  EXPECT_EQ(matched, 2 * ScreenCount(SignOff));
  EXPECT_NE(expected.console.find("ZOLUM = LAME"), std::string::npos);
  ASSERT_EQ(runs.size(), 2u);
  for (const dosbox::CommandRun& run : runs) {
    EXPECT_EQ(run.console, expected.console);
    EXPECT_EQ(run.status, expected.status);
  }
}

// The damaged module's header promises fifteen samples of 39578 bytes that
// the file does not hold; the loader puts them on the card all the same, some
// 3 s of card writes at 20000 cycles before the magazine shows.
INSTANTIATE_TEST_SUITE_P(
    BadMusic, DosReaderMusic,
    ::testing::Values(MusicCase{"NoCardAtThePort", true, "", "4", "gus=220"},
                      MusicCase{"NoModule", false, "", "2", "gus=220"},
                      MusicCase{"DamagedModule", true, std::string(1500, 'M'), "2", "gus=220"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
