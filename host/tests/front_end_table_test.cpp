// The runner takes the first front end of the program's table that accepts
// the options, and says so when none does: a further front end is one more
// entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program.h"

namespace {

// Kept outside the front ends so that the tests can still read it after RunProgram has returned.
std::vector<std::string> made;  // the front ends made, with what happened to them

// Does no work of its own: it logs that it was made, started and finished, which shows both the
// choice of entry and the order of calls.
class RecordingFrontEnd : public host::FrontEnd {
 public:
  explicit RecordingFrontEnd(std::string name) : name_(std::move(name)) { made.push_back(name_); }
  std::string start() override {
    made.push_back(name_ + " started");
    return {};
  }
  std::string finish() override {
    made.push_back(name_ + " finished");
    return {};
  }
  void consoleWrite(const char*, size_t) override {}
  std::optional<uint8_t> readKey() override { return std::nullopt; }
  void waitForRetrace(emu::Machine&) override {}
  void spend(emu::Machine&, uint64_t) override {}
  void videoModeChanged(uint8_t) override {}
  bool quitRequested() override { return false; }

 private:
  std::string name_;
};

// The name is a template argument, so each table entry gets a plain function of its own that knows
// which name to record.
template <const char* Name>
std::unique_ptr<host::FrontEnd> Make(emu::Machine&, host::Console&, const host::Options&) {
  return std::make_unique<RecordingFrontEnd>(Name);
}

// A string literal cannot be a template argument; arrays with static storage can.
constexpr char Headless[] = "headless", Web[] = "web";
// The two conditions are opposites, so exactly one entry accepts whatever options are given.
const host::FrontEndKind Table[] = {
    {"headless", [](const host::Options& options) { return options.headless; }, Make<Headless>},
    {"web", [](const host::Options& options) { return !options.headless; }, Make<Web>},
};

int RunWith(host::FrontEndTable table, std::vector<const char*> arguments) {
  host::Program program;
  program.name = "tabletest";
  program.entry = [] { return uint8_t(7); };
  program.frontEnds = table;
  arguments.insert(arguments.begin(), "tabletest");
  // Each run starts with an empty log, so a test can call RunWith twice and compare each result
  // whole.
  made.clear();
  return host::RunProgram(program, int(arguments.size()), const_cast<char**>(arguments.data()));
}

TEST(FrontEndTable, TheFirstEntryThatAcceptsTheOptionsRunsTheProgram) {
  // 7 is what the program's entry returns, so it shows that the program ran and that its result
  // became the exit status.
  EXPECT_EQ(RunWith(Table, {"--headless"}), 7);
  EXPECT_EQ(made, (std::vector<std::string>{"headless", "headless started", "headless finished"}));
  EXPECT_EQ(RunWith(Table, {}), 7);
  EXPECT_EQ(made, (std::vector<std::string>{"web", "web started", "web finished"}));
}

TEST(FrontEndTable, NoEntryThatAcceptsTheOptionsIsAUsageError) {
  testing::internal::CaptureStderr();
  // The table is cut to its first entry, which wants --headless; with no arguments nothing
  // accepts.
  EXPECT_EQ(RunWith(host::FrontEndTable(Table, 1), {}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tabletest: this build has no window; try --headless\n");
  EXPECT_TRUE(made.empty());
}

}  // namespace
