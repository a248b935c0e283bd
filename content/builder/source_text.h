// Source files as lines of Unicode characters.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "utf8.h"

namespace content {

struct SourceLine {
  int number = 1;  // 1-based line in the file
  std::u32string text;
};

// Reads a UTF-8 file as lines. A final newline ends the last line rather than
// starting an empty one, and a carriage return before a newline is dropped.
// `displayName` is the file name the messages use.
std::optional<std::vector<SourceLine>> ReadSourceLines(const std::filesystem::path& path,
                                                       const std::string& displayName,
                                                       DiagnosticLog& log);

// A character for a message: itself when printable, else its code point.
std::string DescribeCharacter(char32_t character);

}  // namespace content
