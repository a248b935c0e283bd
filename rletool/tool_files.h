// Whole files to and from a 64 KB block at segment:0.
#pragma once

#include <cstdint>

namespace rletool {

enum class ReadOutcome : uint8_t { Done, CannotOpen, TooBig, ReadFailed };

// Reads all of `name` (at most 65 535 bytes) into `segment` and sets `size`.
ReadOutcome ReadWholeFile(const char* name, uint16_t segment, uint16_t& size);

// True when writing `output` would replace `input`: DOS reads both names as
// the same, or they are two names of one file.
bool WouldReplace(const char* input, const char* output);

// Creates or replaces `name` with `length` bytes from `segment`. On any failure
// the file is removed again, so no partial file stays behind.
bool WriteWholeFile(const char* name, uint16_t segment, uint16_t length);

}  // namespace rletool
