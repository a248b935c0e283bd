// Source text -> Module. Refusals are SourceError with file:line[:column].
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "module.h"

namespace modsource {

struct ParseOptions {
  std::filesystem::path baseDirectory = ".";  // where `wav` paths are looked up
};

struct ParsedSource {
  Module module;
  std::vector<std::filesystem::path> inputFiles;  // WAV files the samples were read from
};

ParsedSource ParseSource(std::string_view text, const std::string& fileName, const ParseOptions& options = {});

}  // namespace modsource
