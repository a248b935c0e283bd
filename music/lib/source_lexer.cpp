/*
 * Splits one source line into words, bars and quoted texts, each with its 1-based column.
 */
#include "source_lexer.h"

#include "source_error.h"

namespace modsource {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

std::vector<Token> SplitLine(std::string_view line, const std::string& file, int lineNumber) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    const int column = static_cast<int>(i) + 1;
    // Starts a comment only where a token could begin; the # in "C#2" is taken in by the word loop
    // below.
    if (c == '#') break;
    if (c == '|') {
      tokens.push_back({"|", column, false});
      ++i;
      continue;
    }
    if (c == '"') {
      std::string text;
      ++i;
      while (i < line.size() && line[i] != '"') {
        // The character after a backslash is taken literally, so an escaped quote does not end the
        // text.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        unsigned char ch = static_cast<unsigned char>(line[i]);
        if (ch < 0x20 || ch > 0x7E) throw SourceError(file, lineNumber, static_cast<int>(i) + 1, "only printable ASCII may stand in a text");
        text.push_back(line[i]);
        ++i;
      }
      if (i == line.size()) throw SourceError(file, lineNumber, column, "text has no closing quote");
      ++i;
      // The flag tells a quoted "|" from a bare bar.
      tokens.push_back({text, column, true});
      continue;
    }
    // A word also ends at a bar or quote, so `C-2|` gives two tokens without a space.
    std::size_t start = i;
    while (i < line.size() && !IsSpace(line[i]) && line[i] != '|' && line[i] != '"') ++i;
    tokens.push_back({std::string(line.substr(start, i - start)), column, false});
  }
  return tokens;
}

}  // namespace modsource
