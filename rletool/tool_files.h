// Whole files to and from a 64 KB block at segment:0.
#pragma once

#include <cstdint>

namespace rletool {

enum class ReadOutcome : uint8_t { Done, CannotOpen, TooBig, ReadFailed };

// Reads all of `name` (at most 65 535 bytes) into `segment` and sets `size`.
ReadOutcome ReadWholeFile(const char* name, uint16_t segment, uint16_t& size);

// Creates or replaces `name` with `length` bytes from `segment`. On any failure
// the file is removed again, so no partial file stays behind.
bool WriteWholeFile(const char* name, uint16_t segment, uint16_t length);

}  // namespace rletool
