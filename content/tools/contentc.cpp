// contentc: builds the content image from the magazine's sources.
//
//   contentc --issue DIR --art DIR --source OUT.cpp --image OUT.img [--depfile OUT.d]
//
// Reports every problem as file:line:column and writes nothing when there is
// an error; warnings are printed and the image is built anyway.
#include <cstdio>
#include <cstring>
#include <string>

#include "build.h"
#include "output_file.h"
#include "outputs.h"

namespace {

struct Options {
  std::string issue, art, source, image, depfile;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    std::string* value = name == "--issue"     ? &options.issue
                         : name == "--art"     ? &options.art
                         : name == "--source"  ? &options.source
                         : name == "--image"   ? &options.image
                         : name == "--depfile" ? &options.depfile
                                               : nullptr;
    if (!value) return false;
    *value = argv[i + 1];
  }
  return argc % 2 == 1 && !options.issue.empty() && !options.art.empty() && !options.source.empty() &&
         !options.image.empty();
}

bool Write(const std::string& path, std::string_view contents) {
  std::string error = files::WriteWholeFile(path, contents);
  if (error.empty()) return true;
  std::fprintf(stderr, "contentc: %s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: contentc --issue DIR --art DIR --source OUT.cpp --image OUT.img [--depfile OUT.d]\n");
    return 2;
  }
  const content::BuildResult result = content::BuildContentImage({options.issue, options.art});
  for (const content::Diagnostic& diagnostic : result.diagnostics) {
    std::fprintf(stderr, "%s\n", content::FormatDiagnostic(diagnostic).c_str());
  }
  if (!result.image) return 1;
  const content::ContentImageData& image = *result.image;
  const std::string_view raw(reinterpret_cast<const char*>(image.bytes.data()), image.bytes.size());
  if (!Write(options.image, raw)) return 1;
  if (!Write(options.source, content::GenerateImageSource(image))) return 1;
  if (!options.depfile.empty() && !Write(options.depfile, content::GenerateDepfile(options.source, result.inputs)))
    return 1;
  return 0;
}
