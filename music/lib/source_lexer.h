// Splits one source line into tokens: words, quoted texts and cell bars `|`. A `#` at
// the start of a token begins a comment (inside a note such as C#2 it does not).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace modsource {

struct Token {
  std::string text;
  int column = 0;  // 1-based
  bool quoted = false;
};

std::vector<Token> SplitLine(std::string_view line, const std::string& file, int lineNumber);

}  // namespace modsource
