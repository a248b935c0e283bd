/*
 * Checks how command lines and mouse scripts are read, without running a machine. Parse() hands a
 * list of arguments to ParseOptions and gives back both the options and the error text, where ""
 * means accepted. The mouse script tests call the headless front end's parser directly on short
 * texts.
 */
#include "common/options.h"

#include <gtest/gtest.h>

#include <vector>

#include "headless/headless_host.h"

namespace {

host::Options Parse(std::vector<const char*> args, host::OptionSet set, std::string& problem) {
  // ParseOptions takes its arguments as main() gets them, with the program's name first.
  args.insert(args.begin(), "program");
  host::Options options;
  problem = host::ParseOptions(int(args.size()), args.data(), set, options);
  return options;
}

TEST(Options, TheDesignsHostOptions) {
  std::string problem;
  auto options = Parse({"--headless", "--mouse-script", "m.txt", "--max-frames", "90", "--save-frame",
                        "8:a.png", "--save-frame", "9:b.png", "--wav", "out.wav", "--machine",
                        "cpu=286,memory=400", "--scale", "2", "--fullscreen", "--square-pixels"},
                       host::OptionSet::Graphics, problem);
  EXPECT_EQ(problem, "");
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.mouseScript, "m.txt");
  EXPECT_EQ(options.maxFrames, 90u);
  // An ASSERT, because the lines below index the second entry and must not run if it is not there.
  ASSERT_EQ(options.saveFrames.size(), 2u);
  EXPECT_EQ(options.saveFrames[1].first, 9u);
  EXPECT_EQ(options.saveFrames[1].second, "b.png");
  EXPECT_EQ(options.wavPath, "out.wav");
  EXPECT_EQ(options.profile.cpu, emu::CpuClass::Cpu286);
  EXPECT_EQ(options.profile.memoryKb, 400);
  EXPECT_EQ(options.scale, 2);
  EXPECT_TRUE(options.fullscreen && options.squarePixels);
}

TEST(Options, RefusalsSayWhy) {
  struct Case {
    std::vector<const char*> args;
    host::OptionSet set;
  };
  // Covers a value out of range, a value left out, a frame with no number, a frame with no path,
  // an unknown value and an unknown option. The last case is an option that the graphics set
  // accepts and the console set refuses.
  for (const Case& c : std::vector<Case>{{{"--max-frames", "0"}, host::OptionSet::Graphics},
                                         {{"--max-frames"}, host::OptionSet::Graphics},
                                         {{"--save-frame", "x.png"}, host::OptionSet::Graphics},
                                         {{"--save-frame", "3:"}, host::OptionSet::Graphics},
                                         {{"--scale", "99"}, host::OptionSet::Graphics},
                                         {{"--machine", "cpu=486"}, host::OptionSet::Graphics},
                                         {{"--bogus"}, host::OptionSet::Graphics},
                                         {{"--headless"}, host::OptionSet::Console}}) {
    std::string problem;
    Parse(c.args, c.set, problem);
    EXPECT_NE(problem, "") << c.args[0];
  }
}

TEST(Options, ConsoleProgramsKeepTheirArguments) {
  std::string problem;
  // "--" ends the options and is not kept itself, so "--odd" after it is an argument and not an
  // unknown option.
  auto options = Parse({"a.txt", "--", "--odd"}, host::OptionSet::Console, problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(options.arguments, (std::vector<std::string>{"a.txt", "--odd"}));
}

TEST(MouseScript, LinesAndComments) {
  std::map<uint32_t, std::tuple<int, int, uint16_t>> entries;
  // The comment line and the empty line give no entry, and neither the indent nor the trailing
  // comment matters, which leaves frames 1 and 30.
  EXPECT_EQ(host::ParseMouseScript("# start\n1 165 120 0\n\n  30 300 18 1  # next page\n", entries), "");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[30], std::make_tuple(300, 18, uint16_t(1)));
  // Each text breaks one rule: a field missing, a frame that is no number, frame 0, buttons above
  // 7, a field too many.
  for (const char* bad : {"1 2 3\n", "x 1 2 0\n", "0 1 1 0\n", "1 1 1 9\n", "1 1 1 0 7\n"}) {
    entries.clear();
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(host::ParseMouseScript(bad, entries).rfind("line 1:", 0), 0u) << bad;
  }
}

}  // namespace
