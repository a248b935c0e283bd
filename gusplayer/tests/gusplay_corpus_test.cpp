// Real modules from other people's games: each one loads, plays 20 seconds
// without a fault, and every channel that starts notes in that time is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gusplay_render.h"

namespace gustest {
namespace {

constexpr double PlaySeconds = 20;
// Well above the silence level the card leaks, far below any real note.
constexpr int32_t HeardPeak = 256;

std::vector<std::filesystem::path> CorpusModules() {
  std::vector<std::filesystem::path> modules;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(MAG_CORPUS_DIR, error))
    if (entry.path().extension() == ".mod") modules.push_back(entry.path());
  std::sort(modules.begin(), modules.end());
  return modules;
}

std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A channel holds notes when a row starts one on a sample that has sound.
bool HoldsNotes(const std::vector<NoteStart>& notes) {
  return std::any_of(notes.begin(), notes.end(),
                     [](const NoteStart& note) { return note.sampleEnd > 2 && note.volume > 0; });
}

TEST(Corpus, EveryModulePlaysAndItsChannelsWithNotesAreHeard) {
  std::vector<std::filesystem::path> modules = CorpusModules();
  if (modules.empty()) GTEST_SKIP() << "no modules in " << MAG_CORPUS_DIR << " (the download was skipped)";
  for (const auto& path : modules) {
    SCOPED_TRACE(path.filename().string());
    Render whole = RenderModuleFile(path.string(), PlaySeconds);
    ASSERT_EQ(whole.loadError, gus::LoadOk);
    Module module = modsource::ReadModule(Bytes(path));
    std::string heard;
    for (int channel = 0; channel < int(whole.notes.size()); ++channel) {
      if (!HoldsNotes(whole.notes[size_t(channel)])) {
        heard += " -";
        continue;
      }
      std::string suffix = "-" + path.stem().string() + "-channel" + std::to_string(channel);
      Render alone = RenderModuleFile(WriteModuleFile(OnlyChannel(module, channel), suffix), PlaySeconds);
      int32_t peak = PeakIn(alone.mono, 0, long(alone.mono.size()));
      EXPECT_GT(peak, HeardPeak) << "channel " << channel << " holds notes but is not heard";
      heard += " " + std::to_string(peak);
    }
    std::printf("%s: %zu channels, peaks%s\n", path.filename().c_str(), whole.notes.size(), heard.c_str());
  }
}

}  // namespace
}  // namespace gustest
