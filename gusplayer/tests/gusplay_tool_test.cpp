// The gusplay tool: its options, its refusals, and what it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "gusplay_options.h"
#include "player_modules.h"

namespace gustest {
namespace {

// One command line without the program name, and the exact text ParseOptions must return for it.
struct ParseCase {
  std::vector<std::string> arguments;
  std::string complaint;  // empty: accepted
};

// Names the case by its command line in test listings.
void PrintTo(const ParseCase& c, std::ostream* os) {
  for (const std::string& argument : c.arguments) *os << argument << ' ';
}

class GusplayOptions : public ::testing::TestWithParam<ParseCase> {};

TEST_P(GusplayOptions, AreAcceptedOrRefusedWithAReason) {
  std::vector<const char*> argv = {"gusplay"};
  for (const auto& argument : GetParam().arguments) argv.push_back(argument.c_str());
  gusplay::Options options;
  EXPECT_EQ(gusplay::ParseOptions(int(argv.size()), argv.data(), options), GetParam().complaint);
}

// Among the refusals, 245 lies within the range but is no multiple of 10h, 300 is a multiple but
// beyond 260, and --seconds and --calls are turned down without the option they belong to. An h
// suffix and a 0x prefix are both accepted.
INSTANTIATE_TEST_SUITE_P(
    Lines, GusplayOptions,
    ::testing::Values(ParseCase{{"song.mod"}, ""}, ParseCase{{"--help"}, ""},
                      ParseCase{{"--wav", "out.wav", "--seconds", "5", "song.mod"}, ""},
                      ParseCase{{"--base", "220h", "song.mod"}, ""}, ParseCase{{"--base", "0x260", "song.mod"}, ""},
                      ParseCase{{"--port-log", "log.txt", "--calls", "30", "song.mod"}, ""},
                      ParseCase{{}, "no module given"},
                      ParseCase{{"a.mod", "b.mod"}, "one module at a time (a.mod and b.mod)"},
                      ParseCase{{"--base", "245", "song.mod"}, "--base needs a port from 210 to 260 (hexadecimal, in steps of 10)"},
                      ParseCase{{"--base", "300", "song.mod"}, "--base needs a port from 210 to 260 (hexadecimal, in steps of 10)"},
                      ParseCase{{"--seconds", "5", "song.mod"}, "--seconds goes with --wav"},
                      ParseCase{{"--wav", "o.wav", "--seconds", "0", "song.mod"}, "--seconds needs a number of seconds from 1 to 3600"},
                      ParseCase{{"--calls", "5", "song.mod"}, "--calls goes with --port-log"},
                      ParseCase{{"--wav"}, "--wav needs a file"},
                      ParseCase{{"--loud", "song.mod"}, "unknown option --loud"}));

// 210 has no prefix or suffix here and must still come out as 210h, which is 528, not as decimal
// 210.
TEST(GusplayOptions, BasePortDefaultsTo240AndIsReadInHex) {
  gusplay::Options options;
  const char* argv[] = {"gusplay", "song.mod"};
  ASSERT_EQ(gusplay::ParseOptions(2, argv, options), "");
  EXPECT_EQ(options.basePort, 0x240);
  gusplay::Options other;
  const char* argvOther[] = {"gusplay", "--base", "210", "song.mod"};
  ASSERT_EQ(gusplay::ParseOptions(4, argvOther, other), "");
  EXPECT_EQ(other.basePort, 0x210);
}

// `status` is the tool's exit code, or -1 when no pipe could be opened or the command did not exit
// normally.
struct ToolRun {
  int status;
  std::string output;  // standard output and error
};

// Runs the tool through the shell and waits for its end. `arguments` are pasted in as they are, so
// paths go through Quoted first.
ToolRun Gusplay(const std::string& arguments) {
  std::string command = std::string(GUSPLAY_PATH) + " " + arguments + " 2>&1";
  ToolRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
  // Comes only after the output has been read to its end, so the tool isn't left writing into a
  // closed pipe. The result is a wait status, from which the exit code still has to be taken.
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Single quotes keep spaces and other special characters from the shell; the path must hold no
// single quote itself.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The running test's name in the path keeps different tests off each other's files. Call it only
// inside a test: outside one, current_test_info returns null.
std::string TempPath(const std::string& name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + test->name() + "-" + name;
}

std::string NoteModuleFile() {
  Module module = MakeModule(ModuleFormat::MK, 1);
  SetCell(module, 0, 0, 0, Note(428, 1));
  return WriteModuleFile(module);
}

TEST(Gusplay, HelpTellsHowToUseIt) {
  ToolRun run = Gusplay("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Usage: gusplay [options] FILE.mod"), std::string::npos);
  EXPECT_NE(run.output.find("--port-log FILE"), std::string::npos);
}

// Status 2 answers a wrong command line, 1 a file that is absent or too short.
TEST(Gusplay, RefusesWhatItCannotPlay) {
  ToolRun bad = Gusplay("--base 999 x.mod");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("gusplay: --base needs a port"), std::string::npos);
  std::string missing = TempPath("missing.mod");
  ToolRun none = Gusplay(Quoted(missing));
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.output, missing + ": no such file\n");
  std::string tiny = TempPath("tiny.mod");
  // The temporary stream closes at the end of this statement, so all 12 bytes are in the file
  // before the tool reads it.
  std::ofstream(tiny) << "not a module";
  ToolRun shortFile = Gusplay(Quoted(tiny));
  EXPECT_EQ(shortFile.status, 1);
  EXPECT_EQ(shortFile.output, tiny + ": 12 bytes, too short for a module\n");
}

TEST(Gusplay, PortLogListsThePlayersAccessesCallByCall) {
  std::string log = TempPath("ports.txt");
  ToolRun run = Gusplay("--base 220 --port-log " + Quoted(log) + " --calls 30 " + Quoted(NoteModuleFile()));
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream file(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "CALL 1");
  EXPECT_EQ(lines[1], "W8 020 20");
  const std::regex form("CALL [0-9]+|[WR]8 [0-9A-F]{3} [0-9A-F]{2}|[WR]16 [0-9A-F]{3} [0-9A-F]{4}");
  int calls = 0;
  bool voiceSelected = false;
  for (const auto& line : lines) {
    EXPECT_TRUE(std::regex_match(line, form)) << line;
    calls += line.rfind("CALL ", 0) == 0;
    // 322 is the base 220h plus 102h, the port that takes the voice number; 00 selects the first
    // voice.
    voiceSelected = voiceSelected || line == "W8 322 00";
  }
  EXPECT_EQ(calls, 30);
  EXPECT_TRUE(voiceSelected) << "the voice pass of call 26 reaches the card at 220h";
}

TEST(Gusplay, RendersTheAskedSecondsToAWavFile) {
  std::string wav = TempPath("song.wav");
  ToolRun run = Gusplay("--wav " + Quoted(wav) + " --seconds 2 " + Quoted(NoteModuleFile()));
  ASSERT_EQ(run.status, 0) << run.output;
  // 44 bytes of header, then 48000 frames a second of 4 bytes each: two seconds make 384044 bytes.
  EXPECT_EQ(std::filesystem::file_size(wav), 44u + 2 * 48000 * 4);
}

TEST(Gusplay, APortLogBesideAWavStopsAtItsCalls) {
  std::string log = TempPath("ports.txt"), wav = TempPath("song.wav");
  ToolRun run = Gusplay("--port-log " + Quoted(log) + " --calls 40 --wav " + Quoted(wav) +
                        " --seconds 1 " + Quoted(NoteModuleFile()));
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream file(log);
  int calls = 0;
  for (std::string line; std::getline(file, line);) calls += line.rfind("CALL ", 0) == 0;
  EXPECT_EQ(calls, 40);
  // The full second is there, so the end of the log after 40 calls did not end the rendering.
  EXPECT_EQ(std::filesystem::file_size(wav), 44u + 48000 * 4);
}

// The folder is not there, so the file can't be created. The output is compared whole: the one
// line of complaint is all the tool may print.
TEST(Gusplay, AFileItCannotWriteLeavesNothingBehind) {
  std::string wav = ::testing::TempDir() + "no-such-folder/song.wav";
  ToolRun run = Gusplay("--wav " + Quoted(wav) + " --seconds 1 " + Quoted(NoteModuleFile()));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "gusplay: cannot write " + wav + "\n");
  EXPECT_FALSE(std::filesystem::exists(wav + ".part"));
}

}  // namespace
}  // namespace gustest
