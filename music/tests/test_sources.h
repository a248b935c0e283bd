// Small module sources for the tests: a header, samples and one or more patterns whose
// rows not given are empty.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace modsource::testing {

// Rows of one pattern: row number -> the text after the row number ("| C-2 01 000 | ...").
using Rows = std::map<int, std::string>;

inline std::string PatternText(int number, const Rows& rows) {
  std::string text = "pattern " + std::to_string(number) + "\n";
  for (int row = 0; row < 64; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "  %02d", row);
    text += label;
    auto found = rows.find(row);
    if (found != rows.end()) text += " " + found->second;
    text += "\n";
  }
  return text;
}

// A one-pattern 4-channel song with a plain looping sample 1, for tests that care
// about the pattern or header part only.
inline std::string OnePatternSong(const Rows& rows, const std::string& extraHeader = "") {
  return "title \"test\"\nformat M.K.\n" + extraHeader +
         "sample 1 \"tone\" synth square pitch C-2 rate C-2 length 1024 loop 0 1024\n" + PatternText(0, rows) +
         "order 0\n";
}

}  // namespace modsource::testing
