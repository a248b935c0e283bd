// A sample as the source describes it, before its bytes are made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "module.h"
#include "synth.h"

namespace modsource {

struct Where {
  int line = 0;
  int column = 0;
};

template <typename T>
struct At {
  T value;
  Where where;
};

struct SampleRecipe {
  int number = 0;
  Where where;  // the `sample` statement
  std::string name;
  std::optional<At<int>> volume;
  std::optional<At<int>> finetune;
  std::optional<At<int>> lengthBytes;
  std::optional<At<double>> lengthMs;
  std::optional<At<std::pair<int, int>>> loop;  // start, length in bytes
  std::optional<double> rateHz;
  std::optional<double> peakLevel;
  std::optional<At<std::string>> wavPath;
  std::optional<At<std::vector<std::int8_t>>> data;
  std::vector<At<SynthLayer>> layers;  // where: the `synth` word
};

struct SampleContext {
  std::string file;
  ModuleFormat format;
  bool lenient;
  std::filesystem::path baseDirectory;
  std::vector<std::filesystem::path>* inputFiles;  // WAV files read, for build dependencies
};

// Makes the sample's bytes and header fields; throws SourceError.
Sample BuildSample(const SampleRecipe& recipe, const SampleContext& context);

}  // namespace modsource
