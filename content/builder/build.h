// Builds the content image from its sources.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "diagnostics.h"
#include "image_assembly.h"

namespace content {

struct ContentSources {
  std::filesystem::path issueFolder;  // magazine.txt and the page files it names
  std::filesystem::path artFolder;    // font.txt, pointer.txt, background.png
};

struct BuildResult {
  std::optional<ContentImageData> image;  // empty when any error was found
  std::vector<Diagnostic> diagnostics;
  std::vector<std::filesystem::path> inputs;  // every file the build read
};

BuildResult BuildContentImage(const ContentSources& sources);

}  // namespace content
