// The reader programs as a user starts them: console bytes and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string output;
};

// Runs the command through the shell and collects its standard output; error output is included
// only where the command adds 2>&1. Reading goes on to the end of the stream before pclose waits,
// so a full pipe can't hold the child up.
Outcome RunCommand(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) text.append(buffer, got);
  // release() takes the pipe from the unique_ptr so that it is closed once, here, where the exit
  // status is needed; the deleter covers an exception before this point.
  int status = pclose(pipe.release());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

class ReaderProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("reader-program-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // Back on the main menu once it is revealed.
    std::ofstream(dir_ / "back.txt") << "12 300 60 1\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Writes the key file and returns the start of a command; the caller appends further options,
  // then the redirection from keys.txt. The command changes folder first, so back.txt and keys.txt
  // resolve there, and READER has to be a path that still works from dir_.
  std::string in(const std::string& keys) {
    std::ofstream(dir_ / "keys.txt") << keys;
    return "cd " + dir_.string() + " && " + READER + " --headless --mouse-script back.txt --max-frames 500 ";
  }
  fs::path dir_;
};

TEST_F(ReaderProgram, WholeRunConsoleByteForByte) {
  Outcome result = RunCommand(in("q 2") + "< keys.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            "\n\n\rVelmoor startup ...\n\n\rEverything is OK !\n\r"
            "\n\rChoose GRAVIS base port: 2?0\n\r"
            "\n\rZOLUM = LAME\n\r01-06-1995 Dunholt\n\r");
}

struct FailedCheck {
  const char* name;
  // Without it googletest would print a parameter as raw bytes instead of its name.
  friend void PrintTo(const FailedCheck& c, std::ostream* out) { *out << c.name; }
  const char* program;
  const char* machine;
  std::string messages;
};

class ReaderFailedCheck : public ReaderProgram, public ::testing::WithParamInterface<FailedCheck> {};

// Only the check's messages, and a status a batch file can tell from a run.
TEST_P(ReaderFailedCheck, PrintsOnlyItsMessagesAndExitsWithOne) {
  const FailedCheck& c = GetParam();
  // With an empty input, a program that got past its checks to the prompt would find no key there.
  Outcome result = RunCommand("cd " + dir_.string() + " && " + c.program + " --headless --machine " + c.machine +
                       " </dev/null");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "\n\n\rVelmoor startup ...\n\n\r" + c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, ReaderFailedCheck,
    ::testing::Values(FailedCheck{"GusV86", READER, "v86=1", "ERR004: Your system is already in V86 mode !\n\r"},
                      FailedCheck{"MixingV86", MIXING_READER, "v86=1",
                                  "ERR004: Your system is already in V86 mode !\n\r"},
                      FailedCheck{"GusNoMouse", READER, "mouse=0", "ERR001: No mouse driver detected !\n\r"},
                      FailedCheck{"MixingNoMouse", MIXING_READER, "mouse=0",
                                  "ERR001: No mouse driver detected !\n\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// At a file-size limit the image is not written half: the older one stays,
// and nothing else is left in the folder.
TEST_F(ReaderProgram, DumpImageAtASizeLimitLeavesTheOlderImage) {
  std::ofstream(dir_ / "content.img") << "older";
  // The limit applies to the reader started by the same shell. Exceeding it raises a signal that
  // by default ends the process, so status 1 and the message show that the failure was handled as
  // a write error.
  Outcome result = RunCommand("cd " + dir_.string() + " && ulimit -f 16 && " + READER + " --dump-image content.img 2>&1");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("cannot write content.img"), std::string::npos) << result.output;
  std::ifstream image(dir_ / "content.img");
  std::string text((std::istreambuf_iterator<char>(image)), {});
  EXPECT_EQ(text, "older");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 2u) << "back.txt and content.img";
}

TEST_F(ReaderProgram, EndOfInputAtThePromptEndsWithAMessage) {
  // There is no digit among the keys, so the prompt uses them all up and meets the end of the
  // file.
  Outcome result = RunCommand(in("xyz") + "< keys.txt 2>&1");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("ended while waiting for a key"), std::string::npos);
}

TEST_F(ReaderProgram, AMachineValueNoDeviceTakesIsRefusedBeforeTheRun) {
  Outcome result = RunCommand(in("2") + "--machine sb=xyz < keys.txt 2>&1");
  // Status 2 sets a refused option apart from the 1 of a failed check.
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.output.find("--machine: sb must be any, none or a base port in hexadecimal (such as 220)"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("Velmoor startup"), std::string::npos);
}

}  // namespace
