// The zone description file (magazine.txt): which files make each zone and
// which menu line opens what.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace content {

enum class EntryKind {
  ZoneLink,     // "line N zone M": a main menu line opens section M
  ArticleLink,  // "line N FILE": a contents line opens an article, appended to the zone
  PagesLink,    // "line N pages F-L": a contents line opens pages already in the zone
  BlankPage,    // "blank": an empty page that no line opens
};

struct ZoneEntry {
  EntryKind kind = EntryKind::BlankPage;
  SourceLocation where;       // the description line
  SourceLocation targetWhere;  // its zone, file or page range
  int menuLine = 0;
  int zone = 0;
  std::string file;
  int firstPage = 0;
  int lastPage = 0;
};

struct ZoneSource {
  int number = 0;
  SourceLocation where;
  std::string menuFile;  // relative to the issue folder
  SourceLocation menuFileWhere;
  std::vector<ZoneEntry> entries;
};

struct MagazineDescription {
  std::vector<ZoneSource> zones;  // zones 0-5, in order
};

std::optional<MagazineDescription> ReadMagazineDescription(const std::filesystem::path& path,
                                                           const std::string& displayName,
                                                           DiagnosticLog& log);

}  // namespace content
