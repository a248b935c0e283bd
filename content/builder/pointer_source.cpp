/*
 * Reads the pointer file in one pass: colour lines fill the key until the sprite line, which hands
 * the following rows to ReadPixelRows and ends the pass. Colours must therefore come before the
 * sprite, and the first error in the header lines stops the reading.
 */
#include "pointer_source.h"

#include "image_format.h"
#include "pixel_rows.h"
#include "source_text.h"

namespace content {

std::optional<std::vector<uint8_t>> ReadPointerSource(const std::filesystem::path& path,
                                                      const std::string& displayName,
                                                      DiagnosticLog& log) {
  const auto lines = ReadSourceLines(path, displayName, log);
  if (!lines) return std::nullopt;
  // With '.' in the key from the start, a line such as "colour . 5" is refused as a duplicate.
  ColourKey key{{U'.', format::TransparentColour}};
  for (size_t i = 0; i < lines->size(); ++i) {
    const SourceLine& line = (*lines)[i];
    if (line.text.empty() || line.text[0] == U'#') continue;
    if (line.text.rfind(U"colour ", 0) == 0) {
      // The definition starts at index 7, just past "colour " with its space.
      const auto definition = ParseColourDefinition(line, 7, displayName, log);
      if (!definition) return std::nullopt;
      if (key.count(definition->first)) {
        log.error({displayName, line.number, 8}, "this character already has a colour");
        return std::nullopt;
      }
      key.insert(*definition);
      continue;
    }
    if (line.text == U"sprite") {
      auto pixels = ReadPixelRows(*lines, i + 1, format::PointerSize, format::PointerSize, key,
                                  displayName, log);
      // The index of the first line past the rows: with "sprite" at index 3 the rows are 4-13 and
      // this is 14. Even an empty or '#' line there is an error.
      const size_t after = i + 1 + format::PointerSize;
      if (pixels && after < lines->size()) {
        log.error({displayName, (*lines)[after].number, 1}, "nothing may follow the sprite's ten rows");
        return std::nullopt;
      }
      return pixels;
    }
    log.error({displayName, line.number, 1}, "expected \"colour\" or \"sprite\"");
    return std::nullopt;
  }
  log.error({displayName, lines->empty() ? 1 : lines->back().number, 1}, "the file has no sprite");
  return std::nullopt;
}

}  // namespace content
