/*
 * Loads a program with a given command tail into an emulated machine and checks what
 * ReadCommandTail makes of the prefix.
 */
#include "command_tail.h"

#include <gtest/gtest.h>

#include <string>

#include "emu/machine.h"

namespace rletool_test {
namespace {

struct TailCase {
  const char* name;
  std::string tail;
  int lengthByte;  // stored over the one DOS wrote, or -1
  std::string text;
  // Lets a failing test print the case's name instead of the structure's raw bytes.
  friend void PrintTo(const TailCase& c, std::ostream* out) { *out << c.name; }
};

class CommandTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTail, IsReadWithoutItsFirstCharacterAndWithinThePrefix) {
  const TailCase& c = GetParam();
  emu::Machine machine;
  emu::BindScope bind(machine);
  ASSERT_EQ(machine.loadProgram({}, {}, c.tail), 0);
  uint32_t psp = emu::Memory::linear(machine.programSegment(), 0);
  // Done after loadProgram, which stores a length byte of its own.
  if (c.lengthByte >= 0) machine.memory().write8(psp + 0x80, uint8_t(c.lengthByte));
  // Left uninitialised, so the string comparison below also depends on the terminating zero being
  // written.
  rletool::TailText text;
  EXPECT_EQ(rletool::ReadCommandTail(text), c.text.size());
  EXPECT_EQ(std::string(text), c.text);
}

// 126 characters fill 81h to FEh and leave FFh for the carriage return. Length byte 0xFF is cut to
// 127, which gives 126 characters after the first: the 125 letters and that return.
const std::string Longest = " " + std::string(125, 'n');

INSTANTIATE_TEST_SUITE_P(
    Tails, CommandTail,
    ::testing::Values(TailCase{"Empty", "", -1, ""}, TailCase{"BlankOnly", " ", -1, ""},
                      TailCase{"OneName", " x.bin", -1, "x.bin"},
                      TailCase{"InnerBlanks", " my  file", -1, "my  file"},
                      TailCase{"Longest", Longest, -1, Longest.substr(1)},
                      // A length byte past the prefix's end reads no further than its last byte.
                      TailCase{"LengthByteTooLarge", Longest, 0xFF, Longest.substr(1) + "\r"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rletool_test
