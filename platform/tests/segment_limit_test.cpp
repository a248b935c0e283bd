// Every far access stays inside its 64 KB segment: one that runs past the end
// ends the program at the access, as the fault of a 386 would.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "emu/machine.h"
#include "pc/pc.h"

namespace {

struct Access {
  const char* name;
  friend void PrintTo(const Access& a, std::ostream* out) { *out << a.name; }
  std::function<void()> run;
};

class SegmentLimit : public ::testing::TestWithParam<Access> {
 protected:
  emu::Machine machine_{emu::Profile{}};
  emu::BindScope bind_{machine_};
};

class PastTheEnd : public SegmentLimit {};

TEST_P(PastTheEnd, EndsTheProgramAtTheAccess) {
  EXPECT_DEATH(GetParam().run(), "runs past the end of its 64 KB segment");
}

INSTANTIATE_TEST_SUITE_P(
    Accesses, PastTheEnd,
    ::testing::Values(Access{"ReadWordAtFFFF", [] { pc::ReadWord(0x2000, 0xFFFF); }},
                      Access{"WriteWordAtFFFF", [] { pc::WriteWord(0x2000, 0xFFFF, 1); }},
                      Access{"FillOneBytePast", [] { pc::Fill(0x2000, 0xFF00, 0, 0x101); }},
                      Access{"CopyToPast", [] { pc::Copy32(0x2000, 0xFFFC, 0x3000, 0, 2); }},
                      Access{"CopyFromPast", [] { pc::Copy32(0x2000, 0, 0x3000, 0xC000, 0x1001); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Accesses that end exactly at the segment's end go through and do their work.
struct Reach {
  const char* name;
  friend void PrintTo(const Reach& r, std::ostream* out) { *out << r.name; }
  std::function<bool()> runAndCheck;
};

class UpToTheEnd : public ::testing::TestWithParam<Reach> {
 protected:
  emu::Machine machine_{emu::Profile{}};
  emu::BindScope bind_{machine_};
};

TEST_P(UpToTheEnd, Works) { EXPECT_TRUE(GetParam().runAndCheck()); }

INSTANTIATE_TEST_SUITE_P(
    Accesses, UpToTheEnd,
    ::testing::Values(Reach{"WordAtFFFE",
                            [] {
                              pc::WriteWord(0x2000, 0xFFFE, 0x1234);
                              return pc::ReadWord(0x2000, 0xFFFE) == 0x1234;
                            }},
                      Reach{"WholeSegmentFill",
                            [] {
                              pc::Fill(0x2000, 0, 0x5A, 0x10000);
                              return pc::ReadByte(0x2000, 0) == 0x5A && pc::ReadByte(0x2000, 0xFFFF) == 0x5A;
                            }},
                      Reach{"LastDwordCopy",
                            [] {
                              pc::WriteWord(0x3000, 0xFFFE, 0xBEEF);
                              pc::Copy32(0x2000, 0xFFFC, 0x3000, 0xFFFC, 1);
                              return pc::ReadWord(0x2000, 0xFFFE) == 0xBEEF;
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
