// File names as DOS takes them: '\' or '/' between directories, a drive
// before ':', case not significant.
#pragma once

#include <cstdint>

#include "command_tail.h"

namespace rletool {

// Room for the longest name a command tail carries with ".RLE" appended.
constexpr uint16_t OutputNameCapacity = TailCapacity + 4 + 1;
using OutputNameText = char[OutputNameCapacity];

// The name with the extension of its last component replaced by "RLE", or
// ".RLE" appended when it has none. Only the first TailCapacity characters of
// `input` are taken.
void MakeOutputName(const char* input, OutputNameText& output);

// True when both names spell the same file for DOS.
bool SameFileName(const char* first, const char* second);

}  // namespace rletool
