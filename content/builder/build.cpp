/*
 * Runs the readers for the font, pointer, picture and magazine description, hands the set of drawn
 * glyphs to each zone's build and joins the results into one image. A step that fails does not
 * stop the steps that can do without it, so one run reports errors from several sources in the
 * shared log.
 */
#include "build.h"

#include "font_source.h"
#include "magazine_description.h"
#include "picture_source.h"
#include "pointer_source.h"
#include "zone_builder.h"

namespace content {

BuildResult BuildContentImage(const ContentSources& sources) {
  BuildResult result;
  DiagnosticLog log;
  // Only notes the path, before the file is opened, so a missing or broken source is still listed
  // among the inputs.
  auto read = [&](const std::filesystem::path& path) {
    result.inputs.push_back(path);
    return path;
  };
  const auto fontPath = read(sources.artFolder / "font.txt");
  const auto pointerPath = read(sources.artFolder / "pointer.txt");
  const auto picturePath = read(sources.artFolder / "background.png");
  const auto descriptionPath = read(sources.issueFolder / "magazine.txt");

  const auto font = ReadFontSource(fontPath, fontPath.string(), log);
  const auto pointer = ReadPointerSource(pointerPath, pointerPath.string(), log);
  const auto picture = ReadPictureSource(picturePath, picturePath.string(), log);
  const auto description = ReadMagazineDescription(descriptionPath, descriptionPath.string(), log);

  std::vector<ZoneBlock> zones;
  if (font && description) {
    for (const ZoneSource& zone : description->zones) {
      if (auto block = BuildZone(zone, sources.issueFolder, font->drawn, log, result.inputs)) {
        zones.push_back(std::move(*block));
      }
    }
  }
  // A zone that yields no block is left out of the list, and AssembleImage indexes all ZoneCount
  // entries without checking.
  if (!log.hasErrors() && font && pointer && picture && zones.size() == size_t(format::ZoneCount)) {
    result.image = AssembleImage(zones, *picture, *font, *pointer);
  }
  result.diagnostics = log.all();
  return result;
}

}  // namespace content
