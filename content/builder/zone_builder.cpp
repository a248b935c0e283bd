/*
 * Builds a zone block in memory from a zone description and the page files it names. The menu page
 * is read first and becomes page 0; then the entries append blank pages and articles in their
 * order and record what each menu line opens. Checks run once all pages are known, since a link
 * may name a page that a later entry adds. Layout comes last and writes the page texts, the page
 * table, the link table and zero padding.
 */
#include "zone_builder.h"

#include <array>
#include <map>

#include "image_format.h"

namespace content {
namespace {

using namespace content::format;

struct PageRange {
  int first = 0;
  int last = 0;
};

// Per menu line: the zone it opens (main menu) or the page range (contents).
struct MenuLink {
  const ZoneEntry* entry = nullptr;
  PageRange range;
};

// Serves a single build() call: pages, links and known articles pile up in the members, and the
// inputs are held by reference.
class ZoneAssembler {
 public:
  ZoneAssembler(const ZoneSource& source, const std::filesystem::path& issueFolder, const GlyphSet& glyphs,
                DiagnosticLog& log, std::vector<std::filesystem::path>& filesRead)
      : source_(source), issueFolder_(issueFolder), glyphs_(glyphs), log_(log), filesRead_(filesRead) {}

  std::optional<ZoneBlock> build() {
    const bool hadErrors = log_.hasErrors();
    auto menu = readPages(source_.menuFile, source_.menuFileWhere, PageFileKind::MenuPage);
    if (!menu) return std::nullopt;
    pages_ = std::move(*menu);
    for (const ZoneEntry& entry : source_.entries) addEntry(entry);
    for (const MenuLink& link : links_) {
      if (link.entry && link.entry->kind == EntryKind::PagesLink) checkRange(*link.entry);
    }
    for (const TextPage& page : pages_) CheckPageLimits(page, log_);
    checkMenuLines();
    // This test waits until the checks have run, so errors from several entries and pages can be
    // reported together. A missing article ends here too, because addEntry itself carries on after
    // it.
    if (log_.hasErrors() && !hadErrors) return std::nullopt;
    return layOut();
  }

 private:
  bool isMainMenu() const { return source_.number == MainMenuZone; }

  std::optional<std::vector<TextPage>> readPages(const std::string& file, const SourceLocation& namedAt,
                                                 PageFileKind kind) {
    const std::filesystem::path path = issueFolder_ / file;
    // Recorded before the existence check, so the list also names a file that turns out to be
    // missing.
    filesRead_.push_back(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
      log_.error(namedAt, "cannot find the page file " + path.string());
      return std::nullopt;
    }
    return ReadPageFile(path, path.string(), kind, glyphs_, log_);
  }

  void addEntry(const ZoneEntry& entry) {
    switch (entry.kind) {
      case EntryKind::BlankPage:
        pages_.push_back(TextPage{entry.where, {}});
        return;
      case EntryKind::ZoneLink:
        // menuLine indexes the link array directly and must be below MenuLinkSlots. A zone link
        // stores the zone number in both ends of the range.
        links_[entry.menuLine] = {&entry, {entry.zone, entry.zone}};
        return;
      case EntryKind::PagesLink:
        links_[entry.menuLine] = {&entry, {entry.firstPage, entry.lastPage}};
        return;
      case EntryKind::ArticleLink:
        links_[entry.menuLine] = {&entry, addArticle(entry)};
        return;
    }
  }

  // An article opened from two lines is stored once.
  PageRange addArticle(const ZoneEntry& entry) {
    const auto known = articles_.find(entry.file);
    if (known != articles_.end()) return known->second;
    auto article = readPages(entry.file, entry.targetWhere, PageFileKind::Article);
    // The failure is already in the log. The file is not remembered, so a second link to it tries
    // to read it again.
    if (!article) return {};
    // Page numbers follow from the pages stored so far: with only the menu page present, an
    // article of three pages gets the range 1-3.
    const PageRange range{int(pages_.size()), int(pages_.size() + article->size()) - 1};
    pages_.insert(pages_.end(), article->begin(), article->end());
    articles_[entry.file] = range;
    return range;
  }

  // Reports the first problem found. In a zone of four pages, a link to pages 2-4 fails because
  // the last page is 3.
  void checkRange(const ZoneEntry& entry) {
    const int pageCount = int(pages_.size());
    const std::string pages = "zone " + std::to_string(source_.number) + " has pages 0-" + std::to_string(pageCount - 1);
    if (entry.firstPage == 0) {
      log_.error(entry.targetWhere, "page 0 is the contents page; a link opens pages from 1 on");
    } else if (entry.firstPage > entry.lastPage) {
      log_.error(entry.targetWhere, "the first page " + std::to_string(entry.firstPage) +
                                        " comes after the last page " + std::to_string(entry.lastPage));
    } else if (entry.lastPage >= pageCount) {
      log_.error(entry.targetWhere, "page " + std::to_string(entry.lastPage) + " does not exist; " + pages);
    }
  }

  // A line that reads like an entry but opens nothing would be a dead click.
  void checkMenuLines() {
    // Page 0 is the menu page, put there by build() before any entry is added.
    const std::vector<TextLine>& lines = pages_[0].lines;
    for (int i = 0; i < int(lines.size()); ++i) {
      const auto column = MenuEntryColumn(lines[i].text);
      // The slot test guards the array access. A line beyond the last slot cannot be linked, so if
      // it reads like an entry it is an error.
      if (!column || (i < MenuLinkSlots && links_[i].entry)) continue;
      SourceLocation where = lines[i].where;
      where.column = *column;
      log_.error(where, "menu line " + std::to_string(i) + " reads like an entry but opens nothing; link it with \"line " +
                            std::to_string(i) + " ...\" in the zone description");
    }
    for (int i = 0; i < MenuLinkSlots; ++i) {
      const bool blank = i >= int(lines.size()) || lines[i].text.find_first_not_of(U' ') == std::u32string::npos;
      if (links_[i].entry && blank) {
        log_.warning(links_[i].entry->where, "menu line " + std::to_string(i) + " is empty but opens something");
      }
    }
  }

  std::optional<ZoneBlock> layOut() {
    ZoneBlock block;
    std::vector<uint8_t>& bytes = block.bytes;
    std::vector<uint16_t> pageOffsets;
    for (const TextPage& page : pages_) {
      // An offset past 65535 would wrap in this cast, but such a block is also over the size limit
      // tested below and is never returned.
      pageOffsets.push_back(uint16_t(bytes.size()));
      const std::vector<uint8_t> text = EncodePage(page);
      bytes.insert(bytes.end(), text.begin(), text.end());
    }
    const size_t pageTableOffset = bytes.size();
    // Sections end their PageTable with the end of the texts.
    if (!isMainMenu()) pageOffsets.push_back(uint16_t(pageTableOffset));
    std::vector<uint16_t> words = pageOffsets;
    // For a section with texts of 10, 20 and 30 bytes the offsets are 0, 10, 30 and the end, 60.
    // The page table starts at 60 and its four words put the link table at 68.
    const size_t linkTableOffset = pageTableOffset + 2 * words.size();
    for (const MenuLink& link : links_) {
      words.push_back(uint16_t(link.range.first));
      // The main menu stores one word per line, the zone number; a section stores two, the first
      // and last page. Unused lines are written as zeros, so a line's number gives its place in
      // the table.
      if (!isMainMenu()) words.push_back(uint16_t(link.range.last));
    }
    for (uint16_t word : words) {
      // Words are stored low byte first: 0x1234 becomes 34h, 12h.
      bytes.push_back(uint8_t(word));
      bytes.push_back(uint8_t(word >> 8));
    }
    // Rounds up to a whole paragraph: with 16 bytes each, 70 bytes grow to 80 and 80 stay 80. The
    // size limit is tested on the padded length.
    bytes.resize((bytes.size() + ParagraphBytes - 1) / ParagraphBytes * ParagraphBytes, 0);
    if (bytes.size() > MaxZoneBlockBytes) {
      log_.error(source_.where, "zone " + std::to_string(source_.number) + " takes " + std::to_string(bytes.size()) +
                                    " bytes; a zone block holds at most 65536");
      return std::nullopt;
    }
    block.pageTableOffset = uint16_t(pageTableOffset);
    block.linkTableOffset = uint16_t(linkTableOffset);
    block.pageCount = int(pages_.size());
    return block;
  }

  const ZoneSource& source_;
  const std::filesystem::path& issueFolder_;
  const GlyphSet& glyphs_;
  DiagnosticLog& log_;
  std::vector<std::filesystem::path>& filesRead_;
  std::vector<TextPage> pages_;
  std::array<MenuLink, MenuLinkSlots> links_{};
  // Keyed by the file name as the zone description spells it; the value is the page range of an
  // article already stored.
  std::map<std::string, PageRange> articles_;
};

}  // namespace

std::optional<ZoneBlock> BuildZone(const ZoneSource& source, const std::filesystem::path& issueFolder,
                                   const GlyphSet& glyphs, DiagnosticLog& log,
                                   std::vector<std::filesystem::path>& filesRead) {
  return ZoneAssembler(source, issueFolder, glyphs, log, filesRead).build();
}

}  // namespace content
