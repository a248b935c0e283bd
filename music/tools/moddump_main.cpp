// moddump: prints a module in the source notation that modbuild reads.
#include <cstdio>
#include <string>
#include <string_view>

#include "input_file.h"
#include "modsource.h"

namespace {
constexpr const char* kUsage =
    "usage: moddump [--brief] FILE\n"
    "  prints the header, samples, order list and patterns of the module FILE as source;\n"
    "  modbuild builds the printed source back into the same bytes\n"
    "  --brief  leave the sample data out\n";
}  // namespace

// Returns 2 for a wrong command line, 1 for a file that cannot be read or is no valid module, and
// 0 otherwise. Options may stand before or after FILE.
int main(int argc, char** argv) {
  auto detail = modsource::SampleDataInDump::Full;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--brief") {
      detail = modsource::SampleDataInDump::LeftOut;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "moddump: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    } else if (path.empty()) {
      // Only the first plain argument is taken as the file; a second one ends in the usage text.
      path = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (path.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string bytes;
  if (std::string problem = files::ReadWholeFile(path, bytes); !problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
    return 1;
  }
  try {
    // The whole text is made before any of it is printed, so a refused module leaves stdout empty
    // and the message goes to stderr alone.
    std::string text =
        modsource::DumpModule(modsource::ReadModule(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), detail);
    // Writes by length, so the text goes out whole whatever characters it holds.
    std::fwrite(text.data(), 1, text.size(), stdout);
  } catch (const modsource::ModuleReadError& error) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
    return 1;
  }
  return 0;
}
