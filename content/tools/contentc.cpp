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
  // The image, its source and the depfile are replaced together, so a build
  // never sees a new image with an old depfile.
  std::vector<std::pair<std::filesystem::path, std::string>> outputs{
      {options.image, std::string(image.bytes.begin(), image.bytes.end())},
      {options.source, content::GenerateImageSource(image)}};
  if (!options.depfile.empty())
    outputs.push_back({options.depfile, content::GenerateDepfile(options.source, result.inputs)});
  if (std::string error = files::WriteWholeFiles(outputs); !error.empty()) {
    std::fprintf(stderr, "contentc: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
