/*
 * Splits each line into words with their columns and feeds them to a parser that builds up the
 * list of zones. A "zone" line opens a new zone, and the link and blank lines after it are added
 * to the zone opened last. Errors are logged and the remaining lines are still parsed. The finish
 * call comes after the last line and gives out the list only if nothing failed and the number of
 * zones is right.
 */
#include "magazine_description.h"

#include <charconv>

#include "image_format.h"
#include "source_text.h"

namespace content {
namespace {

struct Word {
  std::string text;
  int column = 1;
};

// The words of a line up to its comment, with their 1-based columns.
std::vector<Word> SplitWords(const std::u32string& line) {
  std::vector<Word> words;
  for (size_t at = 0; at < line.size();) {
    // A '#' ends the line even inside a word, so "a.txt#old" yields "a.txt", and a file name
    // cannot contain one.
    if (line[at] == U'#') break;
    if (line[at] == U' ' || line[at] == U'\t') {
      ++at;
      continue;
    }
    const size_t start = at;
    while (at < line.size() && line[at] != U' ' && line[at] != U'\t' && line[at] != U'#') ++at;
    // The column counts characters, not UTF-8 bytes, because the line is still UTF-32 here: a word
    // starting at index 5 is reported at column 6.
    words.push_back({ToUtf8(line.substr(start, at - start)), int(start) + 1});
  }
  return words;
}

// Accepts a whole non-negative number and nothing else. from_chars stops at the first character
// that does not fit, so the end test refuses "12a"; an empty text or a value too large for int
// sets the error, and "-1" fails the sign test.
std::optional<int> ParseNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

class DescriptionParser {
 public:
  DescriptionParser(std::string file, DiagnosticLog& log) : file_(std::move(file)), log_(log) {}

  // Needs at least one word; the caller skips lines that are blank or hold only a comment. The
  // line number is kept for at(), which puts it into every location made from this line's words.
  void parseLine(int lineNumber, const std::vector<Word>& words) {
    line_ = lineNumber;
    const std::string& keyword = words[0].text;
    // Tested before the check for an empty list, because a zone line is the only one that may come
    // first; the other keywords use zones_.back().
    if (keyword == "zone") {
      parseZone(words);
    } else if (zones_.empty()) {
      fail(words[0], "expected \"zone 0 FILE\" before anything else");
    } else if (keyword == "line") {
      parseLink(words);
    } else if (keyword == "blank") {
      if (words.size() != 1) return fail(words[1], "\"blank\" takes nothing after it");
      ZoneEntry entry;
      entry.kind = EntryKind::BlankPage;
      entry.where = at(words[0]);
      entry.targetWhere = entry.where;
      zones_.back().entries.push_back(entry);
    } else {
      fail(words[0], "unknown keyword \"" + keyword + "\"; expected zone, line or blank");
    }
  }

  std::optional<MagazineDescription> finish(int lastLine) {
    // Comes before the count, since a refused zone line would also leave the count short and cause
    // a second, misleading message.
    if (failed_) return std::nullopt;
    if (int(zones_.size()) != format::ZoneCount) {
      log_.error({file_, lastLine, 1}, "the magazine has " + std::to_string(zones_.size()) +
                                           " zones; it needs zones 0-5");
      return std::nullopt;
    }
    return MagazineDescription{std::move(zones_)};
  }

 private:
  SourceLocation at(const Word& word) const { return {file_, line_, word.column}; }

  void fail(const Word& word, std::string message) {
    log_.error(at(word), std::move(message));
    failed_ = true;
  }

  void parseZone(const std::vector<Word>& words) {
    if (words.size() != 3) return fail(words[0], "expected \"zone NUMBER FILE\"");
    const auto number = ParseNumber(words[1].text);
    // The next number is the count of zones stored so far: after zones 0 and 1 only "2" is
    // accepted. This keeps a zone's index in the list equal to its number.
    const int expected = int(zones_.size());
    if (!number || *number != expected) {
      return fail(words[1], expected < format::ZoneCount
                                ? "expected zone " + std::to_string(expected) + " here; zones come in order 0-5"
                                : "the magazine has zones 0-5 only");
    }
    zones_.push_back(ZoneSource{*number, at(words[0]), words[2].text, at(words[2]), {}});
  }

  void parseLink(const std::vector<Word>& words) {
    const bool mainMenu = zones_.back().number == format::MainMenuZone;
    // Three words are the least any form has, and words[2] is read below before the exact count is
    // checked.
    if (words.size() < 3) return fail(words[0], "expected \"line NUMBER\" and what it opens");
    const auto menuLine = ParseNumber(words[1].text);
    if (!menuLine) return fail(words[1], "expected a line number");
    // Only the upper bound needs a test, as ParseNumber has already refused negative numbers.
    if (*menuLine > format::LastMenuLinkLine) {
      return fail(words[1], "line " + words[1].text + " cannot open anything; menu links are for lines 0-" +
                                std::to_string(format::LastMenuLinkLine));
    }
    ZoneEntry entry;
    entry.where = at(words[0]);
    entry.menuLine = *menuLine;
    entry.targetWhere = at(words[2]);
    // The words "zone" and "pages" are matched before a file name is considered, so an article
    // file cannot have either as its whole name.
    if (words[2].text == "zone") {
      if (!mainMenu) return fail(words[2], "only the main menu (zone 0) opens zones");
      if (words.size() != 4) return fail(words[2], "expected \"line NUMBER zone NUMBER\"");
      const auto zone = ParseNumber(words[3].text);
      if (!zone || *zone < format::FirstSection || *zone > format::LastSection)
        return fail(words[3], "the main menu opens zones 1-5, not \"" + words[3].text + "\"");
      entry.kind = EntryKind::ZoneLink;
      entry.zone = *zone;
      entry.targetWhere = at(words[3]);
    } else if (mainMenu) {
      return fail(words[2], "a main menu line opens a zone: expected \"line NUMBER zone NUMBER\"");
    } else if (words[2].text == "pages") {
      if (words.size() != 4) return fail(words[2], "expected \"line NUMBER pages FIRST-LAST\"");
      const std::string& range = words[3].text;
      // "4-7" gives pages 4 and 7. Without a dash, find returns npos, the first substr takes the
      // whole word and the last page equals the first, so "4" means 4-4. "4-" and "-7" leave one
      // side empty, which ParseNumber refuses.
      const size_t dash = range.find('-');
      const auto first = ParseNumber(range.substr(0, dash));
      const auto last = dash == std::string::npos ? first : ParseNumber(range.substr(dash + 1));
      if (!first || !last) return fail(words[3], "expected a page range FIRST-LAST");
      entry.kind = EntryKind::PagesLink;
      entry.firstPage = *first;
      entry.lastPage = *last;
      entry.targetWhere = at(words[3]);
    } else {
      if (words.size() != 3) return fail(words[3], "expected \"line NUMBER FILE\"");
      entry.kind = EntryKind::ArticleLink;
      entry.file = words[2].text;
    }
    for (const ZoneEntry& other : zones_.back().entries) {
      if (other.kind != EntryKind::BlankPage && other.menuLine == entry.menuLine) {
        return fail(words[1], "line " + words[1].text + " already opens something (" +
                                  other.where.file + ":" + std::to_string(other.where.line) + ")");
      }
    }
    zones_.back().entries.push_back(entry);
  }

  std::string file_;
  DiagnosticLog& log_;
  int line_ = 0;
  bool failed_ = false;
  std::vector<ZoneSource> zones_;
};

}  // namespace

std::optional<MagazineDescription> ReadMagazineDescription(const std::filesystem::path& path,
                                                           const std::string& displayName,
                                                           DiagnosticLog& log) {
  const auto lines = ReadSourceLines(path, displayName, log);
  if (!lines) return std::nullopt;
  DescriptionParser parser(displayName, log);
  int lastLine = 1;
  for (const SourceLine& line : *lines) {
    lastLine = line.number;
    const std::vector<Word> words = SplitWords(line.text);
    if (!words.empty()) parser.parseLine(line.number, words);
  }
  return parser.finish(lastLine);
}

}  // namespace content
