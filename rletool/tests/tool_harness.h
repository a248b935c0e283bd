// Runs a tool's system entry on a fresh emulated PC, the way DOS would start
// it, and keeps what it printed. Each test runs in a temporary directory of
// its own, which the emulated DOS sees as its current directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "emu/machine.h"

namespace rletool_test {

using Bytes = std::vector<uint8_t>;

// Console output collected into a string; the tools need nothing else.
class RecordingHost : public emu::Host {
 public:
  std::string console;

  void consoleWrite(const char* bytes, size_t count) override { console.append(bytes, count); }
  std::optional<uint8_t> readKey() override { return std::nullopt; }
  void waitForRetrace(emu::Machine&) override {}
  void spend(emu::Machine& machine, uint64_t ticks) override { machine.advanceBy(ticks); }
  void videoModeChanged(uint8_t) override {}
  bool quitRequested() override { return false; }
};

struct ToolRun {
  int status = -1;
  std::string console;
  size_t blocksHeld = 0;  // DOS blocks still allocated, the program's own included
  int filesOpen = 0;
};

enum class Tool { PackRun, UnpackRun };

// `tail` is the command tail as DOS stores it: " name" for one argument.
ToolRun RunTool(Tool tool, const std::string& tail, const std::string& profile = "");

// What the tools print before every message.
std::string Banner(const std::string& title);
// A message line as the tools end it.
std::string Line(const std::string& text);

Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);

class InTempDirectory : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path directory_;

 private:
  std::filesystem::path previous_;
};

}  // namespace rletool_test
