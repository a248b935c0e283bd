// One zone block: the zone's page texts, its PageTable and its LinkTable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "diagnostics.h"
#include "magazine_description.h"
#include "page_text.h"

namespace content {

struct ZoneBlock {
  std::vector<uint8_t> bytes;  // padded to a whole number of paragraphs
  uint16_t pageTableOffset = 0;
  uint16_t linkTableOffset = 0;
  int pageCount = 0;
};

// Reads the zone's page files (relative to `issueFolder`), works out the page
// ranges its menu lines open, checks them, and lays out the block. Every file
// it opens is added to `filesRead`.
std::optional<ZoneBlock> BuildZone(const ZoneSource& source, const std::filesystem::path& issueFolder,
                                   const GlyphSet& glyphs, DiagnosticLog& log,
                                   std::vector<std::filesystem::path>& filesRead);

}  // namespace content
