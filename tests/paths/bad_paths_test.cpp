// Every tool given a path that is not a usable file: a directory, a name too
// long for the system, a loop of links, a FIFO without a writer, a file that
// cannot be read, a folder that does not exist, a device that takes nothing.
// Each one ends in time with status 1 and a message naming the file; none
// aborts or waits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

enum class Kind { Directory, LongName, LinkLoop, Fifo, Unreadable, MissingFolder, FullDevice };

struct BadPath {
  const char* name;
  Kind kind;
  friend void PrintTo(const BadPath& c, std::ostream* out) { *out << c.name; }
};

const BadPath Inputs[] = {{"Directory", Kind::Directory}, {"LongName", Kind::LongName},
                          {"LinkLoop", Kind::LinkLoop},   {"Fifo", Kind::Fifo},
                          {"Unreadable", Kind::Unreadable}, {"MissingFolder", Kind::MissingFolder}};
const BadPath Outputs[] = {{"Directory", Kind::Directory}, {"LongName", Kind::LongName},
                           {"MissingFolder", Kind::MissingFolder}, {"FullDevice", Kind::FullDevice}};

// Makes the bad path in the current folder and returns it.
std::string Make(Kind kind) {
  switch (kind) {
    case Kind::Directory:
      fs::create_directory("dir");
      return "dir";
    case Kind::LongName:
      return std::string(300, 'n');
    case Kind::LinkLoop:
      fs::create_symlink("loop2", "loop1");
      fs::create_symlink("loop1", "loop2");
      return "loop1";
    case Kind::Fifo:
      EXPECT_EQ(mkfifo("fifo", 0600), 0);
      return "fifo";
    case Kind::Unreadable:
      return "/proc/self/mem";  // a regular file whose start nobody, not even root, can read
    case Kind::MissingFolder:
      return "nowhere/file";
    case Kind::FullDevice:
      fs::create_symlink("/dev/full", "full");
      return "full";
  }
  return {};
}

// A copy of a folder with one file swapped for a link to `bad`.
void CopyWithLink(const fs::path& from, const fs::path& to, const std::string& file, const std::string& bad) {
  fs::copy(from, to, fs::copy_options::recursive);
  fs::remove(to / file);
  fs::create_symlink(bad[0] == '/' ? fs::path(bad) : fs::current_path() / bad, to / file);
}

struct Tool {
  const char* name;
  friend void PrintTo(const Tool& c, std::ostream* out) { *out << c.name; }
  // The command line for the bad path, made in the current folder.
  std::function<std::string(const std::string& bad)> command;
  // The file the message names: "" for the bad path itself, nullptr for
  // PACKRUN and UNPACKRUN, which speak DOS and name nothing.
  const char* named = "";
};

std::string Q(const std::string& text) { return "'" + text + "'"; }

enum class Folder { Issue, Art };

// contentc on copies of the sources with `file` in `folder` a link to the bad path.
Tool ContentcWith(const char* name, Folder folder, const char* file) {
  return {name,
          [folder, file](const std::string& bad) {
            if (folder == Folder::Issue) CopyWithLink(ISSUE, "issue", file, bad);
            else fs::copy(ISSUE, "issue", fs::copy_options::recursive);
            if (folder == Folder::Art) CopyWithLink(ART, "art", file, bad);
            else fs::copy(ART, "art", fs::copy_options::recursive);
            return std::string(CONTENTC) + " --art art --issue issue --source o.cpp --image o.img";
          },
          file};
}

const Tool InputTools[] = {
    {"moddump", [](const std::string& bad) { return std::string(MODDUMP) + " " + Q(bad); }},
    {"modbuild", [](const std::string& bad) { return std::string(MODBUILD) + " " + Q(bad) + " out.mod"; }},
    {"contentdump", [](const std::string& bad) { return std::string(CONTENTDUMP) + " " + Q(bad); }},
    {"gusplay", [](const std::string& bad) { return std::string(GUSPLAY) + " --wav out.wav " + Q(bad); }},
    {"MouseScript",
     [](const std::string& bad) {
       return std::string(READER) + " --headless --max-frames 3 --mouse-script " + Q(bad);
     }},
    ContentcWith("ContentcMagazine", Folder::Issue, "magazine.txt"),
    ContentcWith("ContentcFont", Folder::Art, "font.txt"),
    ContentcWith("ContentcPicture", Folder::Art, "background.png"),
    ContentcWith("ContentcPage", Folder::Issue, "short.txt"),
    {"PACKRUN", [](const std::string& bad) { return std::string(PACKRUN) + " " + Q(bad); }, nullptr},
    {"UNPACKRUN", [](const std::string& bad) { return std::string(UNPACKRUN) + " " + Q(bad) + " out.bin"; },
     nullptr},
};

const Tool OutputTools[] = {
    {"modbuild", [](const std::string& bad) { return std::string(MODBUILD) + " " + MODULE_SOURCE + " " + Q(bad); }},
    {"modbuildDepfile",
     [](const std::string& bad) {
       return std::string(MODBUILD) + " --depfile " + Q(bad) + " " + MODULE_SOURCE + " out.mod";
     }},
    {"gusplay",
     [](const std::string& bad) { return std::string(GUSPLAY) + " --seconds 1 --wav " + Q(bad) + " " + MODULE; }},
    {"ContentcImage",
     [](const std::string& bad) {
       fs::copy(ISSUE, "issue", fs::copy_options::recursive);
       fs::copy(ART, "art", fs::copy_options::recursive);
       return std::string(CONTENTC) + " --art art --issue issue --source o.cpp --image " + Q(bad);
     }},
    {"Frame",
     [](const std::string& bad) {
       return std::string("printf 2 | ") + READER + " --headless --max-frames 20 --save-frame 5:" + Q(bad);
     }},
    {"DumpImage", [](const std::string& bad) { return std::string(READER) + " --dump-image " + Q(bad); }},
};

struct Outcome {
  int status = -1;  // -1: ended by a signal
  std::string output;
};

Outcome RunCommand(const std::string& command) {
  // A program that waits is stopped after a while and counts as failed.
  std::string line = "timeout -s KILL 30 sh -c " + Q(command) + " </dev/null 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
  Outcome outcome;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) outcome.output.append(buffer, got);
  int status = pclose(pipe.release());
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

using Case = std::tuple<Tool, BadPath>;

class BadPaths : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "bad-paths-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  fs::path previous_, dir_;
};

TEST_P(BadPaths, AreRefusedWithStatusOneAndAMessage) {
  const auto& [tool, bad] = GetParam();
  std::string path = Make(bad.kind);
  Outcome outcome = RunCommand(tool.command(path));
  // A name longer than a DOS command line is a bad argument to the DOS tools.
  int status = !tool.named && bad.kind == Kind::LongName ? 2 : 1;
  EXPECT_EQ(outcome.status, status) << outcome.output;
  EXPECT_EQ(outcome.output.find("terminate called"), std::string::npos) << outcome.output;
  EXPECT_FALSE(outcome.output.empty());
  if (tool.named) {
    std::string named = *tool.named ? tool.named : fs::path(path).filename().string();
    EXPECT_NE(outcome.output.find(named), std::string::npos) << outcome.output;
  }
}

std::string Name(const ::testing::TestParamInfo<Case>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadPaths, ::testing::Combine(::testing::ValuesIn(InputTools), ::testing::ValuesIn(Inputs)),
                         Name);
INSTANTIATE_TEST_SUITE_P(Outputs, BadPaths,
                         ::testing::Combine(::testing::ValuesIn(OutputTools), ::testing::ValuesIn(Outputs)), Name);

}  // namespace
