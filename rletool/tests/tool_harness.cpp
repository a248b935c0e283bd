/*
 * Runs a tool inside the test process on a newly built emulated machine and gathers its exit
 * status, console text and leftover DOS resources into a ToolRun. The file helpers work on the
 * host's current directory, which the fixture switches to a new temporary one before a test and
 * restores afterwards.
 */
#include "tool_harness.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "devices/profile_text.h"
#include "packrun.h"
#include "unpackrun.h"

namespace rletool_test {

ToolRun RunTool(Tool tool, const std::string& tail, const std::string& profile) {
  emu::Profile machineProfile;
  EXPECT_EQ(emu::ApplyProfileText(machineProfile, profile), "");
  emu::Machine machine(machineProfile);
  emu::BindScope bind(machine);
  RecordingHost host;
  machine.setHost(&host);
  EXPECT_EQ(machine.loadProgram({}, {}, tail), 0);
  ToolRun run;
  if (tool == Tool::PackRun) {
    rletool::PackRun state;
    run.status = rletool::PackRunMain(state);
  } else {
    rletool::UnpackRun state;
    run.status = rletool::UnpackRunMain(state);
  }
  run.console = host.console;
  run.blocksHeld = machine.dosMemory().blocks().size();
  run.filesOpen = machine.files().openCount();
  // The host was declared after the machine and is destroyed before it, so the machine must let go
  // of its pointer first.
  machine.setHost(nullptr);
  return run;
}

std::string Banner(const std::string& title) {
  return "\n\r\xFE\xFE\xFE " + title + " \xFE\xFE\xFE\n\rCoded by Velmoor\n\r\n\r";
}

std::string Line(const std::string& text) { return text + "\n\r"; }

Bytes ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that can't be opened reads as empty, the same as a file of zero bytes.
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void InTempDirectory::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "rletool-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real directory name afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
  std::filesystem::current_path(directory_);
}

void InTempDirectory::TearDown() {
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(directory_);
}

}  // namespace rletool_test
