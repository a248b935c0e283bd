// Every far access stays inside its 64 KB segment: one that runs past the end
// ends the program at the access, as the fault of a 386 would.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "emu/machine.h"
#include "pc/pc.h"

namespace {

// One case of the overrun table: the name labels the test and run makes the faulting access.
struct Access {
  const char* name;
  // googletest finds this friend by argument-dependent lookup and prints the name for the
  // parameter in place of its raw bytes.
  friend void PrintTo(const Access& a, std::ostream* out) { *out << a.name; }
  std::function<void()> run;
};

class SegmentLimit : public ::testing::TestWithParam<Access> {
 protected:
  // The pc calls take no machine argument, so one has to be bound before run is called. bind_ is
  // declared after machine_ and is therefore undone before the machine goes.
  emu::Machine machine_{emu::Profile{}};
  emu::BindScope bind_{machine_};
};

class PastTheEnd : public SegmentLimit {};

// A DOS read or write of 101h bytes at offset FF00h, on a file of as many.
enum Direction { ReadInto, WriteFrom };
// FF00h + 101h = 10001h, one byte more than a segment holds. The file is first filled with 101h
// bytes from another segment, so a read has data for that last byte too.
void TransferPast(Direction direction) {
  std::string name = ::testing::TempDir() + "segment-limit.bin";
  uint16_t handle = 0, done = 0;
  pc::dos::Create(name.c_str(), 0, handle);
  pc::dos::Write(handle, 0x3000, 0, 0x101, done);
  pc::dos::Close(handle);
  // Reopening puts the file position back at the start, where the read has all 101h bytes before
  // it.
  pc::dos::Open(name.c_str(), direction == ReadInto ? pc::dos::Access::ReadOnly : pc::dos::Access::ReadWrite,
                handle);
  if (direction == ReadInto) pc::dos::Read(handle, 0x2000, 0xFF00, 0x101, done);
  else pc::dos::Write(handle, 0x2000, 0xFF00, 0x101, done);
}

TEST_P(PastTheEnd, EndsTheProgramAtTheAccess) {
  // The access runs in a child process, so its end leaves the test program alive. A run that
  // returns, or that dies with another message, fails the test.
  EXPECT_DEATH(GetParam().run(), "runs past the end of its 64 KB segment");
}

// Each range crosses 10000h. A word at FFFFh needs offset 10000h as well; Copy32 counts dwords and
// takes the destination first, so FFFCh + 2 * 4 and C000h + 1001h * 4 both end at 10004h, the
// first in the destination and the second in the source.
INSTANTIATE_TEST_SUITE_P(
    Accesses, PastTheEnd,
    ::testing::Values(Access{"ReadWordAtFFFF", [] { pc::ReadWord(0x2000, 0xFFFF); }},
                      Access{"WriteWordAtFFFF", [] { pc::WriteWord(0x2000, 0xFFFF, 1); }},
                      Access{"FillOneBytePast", [] { pc::Fill(0x2000, 0xFF00, 0, 0x101); }},
                      Access{"CopyToPast", [] { pc::Copy32(0x2000, 0xFFFC, 0x3000, 0, 2); }},
                      Access{"CopyFromPast", [] { pc::Copy32(0x2000, 0, 0x3000, 0xC000, 0x1001); }},
                      Access{"DosReadIntoPast", [] { TransferPast(ReadInto); }},
                      Access{"DosWriteFromPast", [] { TransferPast(WriteFrom); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Accesses that end exactly at the segment's end go through and do their work.
struct Reach {
  const char* name;
  friend void PrintTo(const Reach& r, std::ostream* out) { *out << r.name; }
  // Returns whether the data arrived, so an access that goes through without effect fails as well.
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
                              // 10000h needs more than 16 bits: a count cut to a word would be 0
                              // and leave both ends without the 5Ah.
                              pc::Fill(0x2000, 0, 0x5A, 0x10000);
                              return pc::ReadByte(0x2000, 0) == 0x5A && pc::ReadByte(0x2000, 0xFFFF) == 0x5A;
                            }},
                      Reach{"DosReadToTheEnd",
                            [] {
                              std::string name = ::testing::TempDir() + "segment-end.bin";
                              uint16_t handle = 0, done = 0;
                              // Marks the last of the 100h bytes to be written: read back to FF00h
                              // it must land at FF00h + FFh = FFFFh.
                              pc::WriteByte(0x3000, 0xFF, 0xA5);
                              pc::dos::Create(name.c_str(), 0, handle);
                              pc::dos::Write(handle, 0x3000, 0, 0x100, done);
                              pc::dos::Close(handle);
                              pc::dos::Open(name.c_str(), pc::dos::Access::ReadOnly, handle);
                              // The result is kept until the file is closed and removed, so a
                              // failing read leaves no file behind either.
                              bool read = pc::dos::Read(handle, 0x2000, 0xFF00, 0x100, done) == 0 && done == 0x100;
                              pc::dos::Close(handle);
                              std::remove(name.c_str());
                              return read && pc::ReadByte(0x2000, 0xFFFF) == 0xA5;
                            }},
                      Reach{"LastDwordCopy",
                            [] {
                              // The marker is the upper half of the dword at FFFCh, so it arrives
                              // only when the copy reaches the segment's last byte.
                              pc::WriteWord(0x3000, 0xFFFE, 0xBEEF);
                              pc::Copy32(0x2000, 0xFFFC, 0x3000, 0xFFFC, 1);
                              return pc::ReadWord(0x2000, 0xFFFE) == 0xBEEF;
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
