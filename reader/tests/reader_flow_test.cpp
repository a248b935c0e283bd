// Whole runs of the GUS build on a scripted machine: no card, no module file,
// so everything but the music is real.
#include <gtest/gtest.h>

#include <map>

#include "content_image.h"
#include "devices/profile_text.h"
#include "emu/machine.h"
#include "gus_reader.h"
#include "program_flow.h"
#include "reference_page.h"
#include "scripted_host.h"

namespace {

using reader_test::ScriptedHost;

const std::string Banner = "\n\n\rVelmoor startup ...\n\n\r";
const std::string Prompt = "\n\rChoose GRAVIS base port: 2?0\n\r";
const std::string SignOff = "\n\rZOLUM = LAME\n\r01-06-1995 Dunholt\n\r";

constexpr int ParkX = 300, ParkY = 100;  // a gap: no control, outside the page window

class ReaderRun : public ::testing::Test {
 protected:
  void run(const std::string& keys = "2") {
    ASSERT_EQ(machine_.loadProgram({content::ContentImage, content::ContentImageSize},
                                   {content::ContentRelocations, content::ContentRelocationCount}, ""),
              0);
    host_.keys.assign(keys.begin(), keys.end());
    status_ = reader::GusReaderMain(reader_, player_);
  }

  emu::Profile profile(const char* text = "gus=none") {
    emu::Profile p;
    emu::ApplyProfileText(p, text);
    return p;
  }
  emu::Machine machine_{profile()};
  emu::BindScope bind_{machine_};
  ScriptedHost host_{machine_};
  reader::Reader reader_{};
  gus::GusPlayer player_{};
  uint8_t status_ = 0xFF;
};

TEST_F(ReaderRun, FirstFramesRevealTheMainMenuUnderThePointer) {
  std::map<uint32_t, std::vector<uint8_t>> shown;
  host_.maxFrames = 9;
  host_.onFrame = [&](uint32_t pass, const ScriptedHost::Screen& screen) { shown[pass] = screen; };
  run();
  ASSERT_TRUE(shown.count(1) && shown.count(8));
  // The pointer at (165, 120) covers part of the window.
  EXPECT_EQ(reader_test::DifferencesOutsidePointer(shown[1], reader_test::ReferenceWindow(0, 0, 1), 165, 120), 0);
  EXPECT_EQ(reader_test::DifferencesOutsidePointer(shown[8], reader_test::ReferenceWindow(0, 0, 8), 165, 120), 0);
  EXPECT_EQ(reader_test::DifferencesOutsidePointer(shown[9], reader_test::ReferenceWindow(0, 0, 9), 165, 120), 0);
  EXPECT_NE(reader_test::WindowOf(shown[1]), reader_test::WindowOf(shown[8]));
  // The pointer's hot spot is its top-left pixel, at (165, 120) before any move.
  uint32_t font = uint32_t(content::ContentLayout.fontParagraph) * 16;
  uint8_t tip = content::ContentImage[font + 0x3379];
  ASSERT_NE(tip, 0);
  EXPECT_EQ(shown[1][120 * 320 + 165], tip);
  EXPECT_EQ(status_, 0);
}

TEST_F(ReaderRun, WholeRunConsoleAndExit) {
  // Back on the main menu once the reveal is complete.
  host_.onFrame = [&](uint32_t pass, const ScriptedHost::Screen&) {
    if (pass == 10) host_.setMouse(300, 60, 1);
  };
  run("x \r2");
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(host_.console, Banner + "Everything is OK !\n\r" + Prompt + SignOff);
  EXPECT_EQ(player_.card.BasePort, 0x220);
  EXPECT_EQ(host_.modeChanges, (std::vector<uint8_t>{0x13, 0x03}));
  EXPECT_EQ(machine_.dosMemory().blocks().size(), 1u);  // only the program's own block
}

TEST_F(ReaderRun, PromptDigitChoosesTheBasePort) {
  for (auto [key, port] : {std::pair{'0', 0x200}, std::pair{'9', 0x290}}) {
    emu::Machine machine(profile());
    emu::BindScope bind(machine);
    ScriptedHost host(machine);
    host.maxFrames = 2;
    machine.loadProgram({content::ContentImage, content::ContentImageSize},
                        {content::ContentRelocations, content::ContentRelocationCount}, "");
    host.keys = {'A', '\r', ' ', uint8_t(key)};
    reader::Reader reader{};
    gus::GusPlayer player{};
    reader::GusReaderMain(reader, player);
    EXPECT_EQ(player.card.BasePort, port);
  }
}

TEST_F(ReaderRun, FailedCheckEndsAtOnceWithStatusOne) {
  emu::Machine machine(profile("gus=none,mouse=0,vga=0"));
  emu::BindScope bind(machine);
  ScriptedHost host(machine);
  machine.loadProgram({}, {}, "");
  reader::Reader reader{};
  gus::GusPlayer player{};
  EXPECT_EQ(reader::GusReaderMain(reader, player), 1);
  EXPECT_EQ(host.console, Banner + "ERR001: No mouse driver detected !\n\rERR002: No VGA card detected !\n\r");
  EXPECT_TRUE(host.modeChanges.empty());
  EXPECT_EQ(machine.dosMemory().blocks().size(), 1u);
}

// A machine that skips the memory check gets a message instead of a crash.
TEST_F(ReaderRun, TooLittleMemoryForTheBuffersIsReported) {
  emu::Machine machine(profile("memory=300"));
  emu::BindScope bind(machine);
  ScriptedHost host(machine);
  machine.loadProgram({content::ContentImage, content::ContentImageSize},
                      {content::ContentRelocations, content::ContentRelocationCount}, "");
  reader::Reader reader{};
  reader.CheckFlags = 0x0F;
  uint8_t status = 0;
  EXPECT_FALSE(reader::StartUp(reader, status));
  EXPECT_EQ(status, 1);
  EXPECT_NE(host.console.find("ERR006: Not enough memory for the screen buffers !\n\r"), std::string::npos);
  EXPECT_EQ(machine.dosMemory().blocks().size(), 1u);
}

// The driver resets its ranges at the mode change; viewing runs with the reader's.
TEST_F(ReaderRun, ViewingUsesTheReadersPointerRanges) {
  host_.maxFrames = 3;
  std::vector<std::pair<uint16_t, uint16_t>> limits;
  host_.onFrame = [&](uint32_t pass, const ScriptedHost::Screen&) {
    limits.push_back({machine_.mouse().maxX(), machine_.mouse().maxY()});
    if (pass == 1) host_.setMouse(319, 199, 0);
  };
  run();
  ASSERT_EQ(limits.size(), 3u);
  for (auto limit : limits) EXPECT_EQ(limit, (std::pair<uint16_t, uint16_t>{310, 140}));
}

// Clicks through every section and article, page by page forward and back;
// each page, once revealed, must be what the content image holds.
TEST_F(ReaderRun, WalkThroughEveryPage) {
  reader_test::ContentView view;
  struct Step {
    int x, y;
    int zone, page;  // what must be shown after the click
  };
  std::vector<Step> steps;
  for (int line = 0; line < 18; ++line) {
    int zone = view.menuLink(line);
    if (!zone) continue;
    steps.push_back({40, 2 + 8 * line + 4, zone, 0});
    for (int entry = 0; entry < 18; ++entry) {
      auto [first, last] = view.articleLink(zone, entry);
      if (!first) continue;
      steps.push_back({40, 2 + 8 * entry + 4, zone, first});
      for (int page = first + 1; page <= last; ++page) steps.push_back({300, 18, zone, page});
      steps.push_back({300, 18, zone, last});  // at the last page: nothing
      for (int page = last - 1; page >= first; --page) steps.push_back({300, 41, zone, page});
      steps.push_back({300, 64, zone, 0});
    }
    steps.push_back({300, 64, 0, 0});
  }
  ASSERT_GT(steps.size(), 60u);

  // Each step: press for one frame once the page is revealed, park, wait for
  // the new page's reveal, compare.
  size_t next = 0;
  uint32_t pressAt = 10;
  std::set<std::pair<int, int>> seen{{0, 0}};
  std::vector<std::string> mismatches;
  host_.onFrame = [&](uint32_t pass, const ScriptedHost::Screen& screen) {
    if (next > steps.size()) return;
    if (pass == pressAt) {
      if (next == steps.size()) {
        host_.setMouse(300, 64, 1);  // back on the main menu: the end
        ++next;
        return;
      }
      host_.setMouse(steps[next].x, steps[next].y, 1);
    } else if (pass == pressAt + 1) {
      host_.setMouse(ParkX, ParkY, 0);
    } else if (pass == pressAt + 10) {
      const Step& step = steps[next];
      if (reader_.state.Zone != step.zone || reader_.state.Page != step.page ||
          reader_test::WindowOf(screen) != reader_test::ReferenceWindow(step.zone, step.page))
        mismatches.push_back("step " + std::to_string(next) + ": expected zone " + std::to_string(step.zone) +
                             " page " + std::to_string(step.page));
      seen.insert({reader_.state.Zone, reader_.state.Page});
      ++next;
      pressAt = pass + 1;
    }
  };
  run();
  EXPECT_EQ(status_, 0);
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatches, first: " << mismatches.front();
  EXPECT_EQ(seen, view.reachablePages());
}

// With the button held the action repeats once per completed reveal.
TEST_F(ReaderRun, HeldButtonRepeatsEveryEightFramesAndClimbsOut) {
  reader_test::ContentView view;
  int menuLine = -1, entryLine = -1, section = 0;
  for (int line = 0; line < 18 && entryLine < 0; ++line) {
    section = view.menuLink(line);
    if (!section) continue;
    for (int entry = 0; entry < 18; ++entry) {
      auto [first, last] = view.articleLink(section, entry);
      if (first && last - first >= 2) {
        menuLine = line;
        entryLine = entry;
        break;
      }
    }
  }
  ASSERT_GE(entryLine, 0) << "no article of three pages or more";
  auto [first, last] = view.articleLink(section, entryLine);
  std::vector<std::pair<uint32_t, uint16_t>> pageChanges;
  uint16_t lastPage = 0xFFFF;
  uint32_t holdFrom = 0;
  host_.onFrame = [&](uint32_t pass, const ScriptedHost::Screen&) {
    if (pass == 10) host_.setMouse(40, 2 + 8 * menuLine + 4, 1);
    if (pass == 11) host_.setMouse(ParkX, ParkY, 0);
    if (pass == 20) host_.setMouse(40, 2 + 8 * entryLine + 4, 1);
    if (pass == 21) host_.setMouse(ParkX, ParkY, 0);
    if (pass == 30) {
      holdFrom = pass + 1;
      host_.setMouse(300, 18, 1);  // next page, held
    }
    if (holdFrom && reader_.state.Page != lastPage) pageChanges.push_back({pass, reader_.state.Page});
    lastPage = reader_.state.Page;
    if (pass == 30 + 8 * uint32_t(last - first) + 40) host_.setMouse(300, 64, 1);  // back, held
  };
  run();
  // One page every 8 frames up to the last, then nothing more.
  ASSERT_GE(pageChanges.size(), size_t(last - first + 1));
  for (int i = 0; i < last - first; ++i) EXPECT_EQ(pageChanges[size_t(i)].second, first + 1 + i);
  for (int i = 1; i < last - first; ++i)
    EXPECT_EQ(pageChanges[size_t(i)].first - pageChanges[size_t(i) - 1].first, 8u);
  EXPECT_EQ(pageChanges[size_t(last - first)].second, 0);  // only the back button moves on
  // Held on back: article, contents, menu, end - then the run is over.
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(reader_.state.Zone, 0);
  EXPECT_NE(host_.console.find(SignOff), std::string::npos);
}

TEST_F(ReaderRun, ClickDuringTheRevealIsIgnored) {
  reader_test::ContentView view;
  int line = 0;
  while (!view.menuLink(line)) ++line;
  host_.onFrame = [&](uint32_t pass, const ScriptedHost::Screen&) {
    if (pass == 3) host_.setMouse(40, 2 + 8 * line + 4, 1);  // held in pass 5, mid-reveal
    if (pass == 4) host_.setMouse(ParkX, ParkY, 0);
    if (pass == 20) host_.quit();
  };
  run();
  EXPECT_EQ(reader_.state.Zone, 0);
}

}  // namespace
