#include "tool_files.h"

#include "file_names.h"
#include "pc/pc.h"
#include "rle_format.h"

namespace rletool {

namespace {

constexpr uint16_t NormalAttributes = 0;

// The size comes from moving the file pointer to the end; the file is then
// closed and read afresh from its start.
ReadOutcome MeasureFile(const char* name, uint16_t& size) {
  uint16_t handle = 0;
  if (pc::dos::Open(name, pc::dos::Access::ReadOnly, handle) != 0) return ReadOutcome::CannotOpen;
  uint32_t end = 0;
  uint16_t error = pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromEnd, 0, end);
  pc::dos::Close(handle);
  if (error != 0) return ReadOutcome::ReadFailed;
  if (end > LargestFile) return ReadOutcome::TooBig;
  size = uint16_t(end);
  return ReadOutcome::Done;
}

}  // namespace

ReadOutcome ReadWholeFile(const char* name, uint16_t segment, uint16_t& size) {
  uint16_t expected = 0;
  ReadOutcome measured = MeasureFile(name, expected);
  if (measured != ReadOutcome::Done) return measured;
  uint16_t handle = 0;
  if (pc::dos::Open(name, pc::dos::Access::ReadOnly, handle) != 0) return ReadOutcome::CannotOpen;
  uint16_t bytesRead = 0;
  uint16_t error = pc::dos::Read(handle, segment, 0, expected, bytesRead);
  pc::dos::Close(handle);
  // A file that changed size in between is not read as half old, half garbage.
  if (error != 0 || bytesRead != expected) return ReadOutcome::ReadFailed;
  size = expected;
  return ReadOutcome::Done;
}

bool WouldReplace(const char* input, const char* output) {
  return SameFileName(input, output) || pc::dos::SameFile(input, output);
}

bool WriteWholeFile(const char* name, uint16_t segment, uint16_t length) {
  uint16_t handle = 0;
  if (pc::dos::Create(name, NormalAttributes, handle) != 0) return false;
  uint16_t bytesWritten = 0;
  // A full disk shows as a short count, not as an error.
  bool written =
      pc::dos::Write(handle, segment, 0, length, bytesWritten) == 0 && bytesWritten == length;
  bool closed = pc::dos::Close(handle) == 0;
  if (written && closed) return true;
  pc::dos::Delete(name);
  return false;
}

}  // namespace rletool
