// The content builder on damaged sources: the first byte of an input picks
// one source of the real magazine, the rest replaces it. The build gives an
// image exactly when it reports no error, and every error names a file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "build.h"
#include "fuzz_check.h"

namespace {

namespace fs = std::filesystem;

// Each kind of source the builder reads: the description, a menu page,
// an article, the font, the pointer.
constexpr const char* Sources[] = {"issue/magazine.txt", "issue/menu.txt", "issue/hardware/mouse.txt",
                                   "art/font.txt", "art/pointer.txt"};

// A copy of the real sources, made once per process.
struct SourceCopy {
  fs::path root = fs::temp_directory_path() / ("content-fuzz-" + std::to_string(getpid()));
  SourceCopy() {
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(MAG_CONTENT_DIR "/issue", root / "issue", fs::copy_options::recursive);
    fs::copy(MAG_CONTENT_DIR "/art", root / "art", fs::copy_options::recursive);
  }
  ~SourceCopy() { fs::remove_all(root); }
};

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SourceCopy sources;
  if (size == 0) return 0;
  fs::path replaced = sources.root / Sources[data[0] % std::size(Sources)];
  std::string original = Read(replaced);
  Write(replaced, std::string(reinterpret_cast<const char*>(data + 1), size - 1));

  content::BuildResult result = content::BuildContentImage({sources.root / "issue", sources.root / "art"});
  bool errors = false;
  for (const content::Diagnostic& diagnostic : result.diagnostics) {
    errors |= diagnostic.severity == content::Severity::Error;
    fuzz::Require(!diagnostic.where.file.empty() && !diagnostic.message.empty());
  }
  fuzz::Require(result.image.has_value() != errors);

  Write(replaced, original);
  return 0;
}
