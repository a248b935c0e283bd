// modbuild: builds a MOD module from its source text.
#include <cstdio>
#include <string>
#include <string_view>

#include "input_file.h"
#include "output_file.h"
#include "modsource.h"

namespace {

constexpr const char* kUsage =
    "usage: modbuild [--length] [--depfile FILE] SOURCE OUTPUT\n"
    "  builds the module OUTPUT from SOURCE; WAV samples are found beside SOURCE\n"
    "  --length        also print the song's length in seconds before it ends or loops\n"
    "  --depfile FILE  write the files OUTPUT was made from, as a make rule\n";

}  // namespace

// Returns 2 for a wrong command line, 1 when reading, parsing or writing fails, and 0 on success
// or after printing the help.
int main(int argc, char** argv) {
  bool printLength = false;
  std::string depfile;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--length") {
      printLength = true;
    } else if (arg == "--depfile" && i + 1 < argc) {
      // Takes the next argument as it stands, even one that begins with a dash. A --depfile in
      // last place fails the test above and is reported as an unknown option.
      depfile = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "modbuild: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    } else {
      paths.emplace_back(arg);
    }
  }
  if (paths.size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::filesystem::path source = paths[0];
  const std::filesystem::path output = paths[1];
  std::string text;
  // An empty string means success; otherwise it says what went wrong.
  if (std::string problem = files::ReadWholeFile(source, text); !problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", source.string().c_str(), problem.c_str());
    return 1;
  }
  modsource::ParsedSource parsed;
  try {
    modsource::ParseOptions options;
    // A source named without a directory, such as "song.modsrc", has an empty parent path, so its
    // WAV files are looked for in the current directory.
    options.baseDirectory = source.parent_path().empty() ? "." : source.parent_path();
    parsed = modsource::ParseSource(text,
                                    source.string(), options);
  } catch (const modsource::SourceError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::vector<std::uint8_t> bytes = modsource::WriteModule(parsed.module);
  // The module and its depfile are replaced together.
  std::vector<std::pair<std::filesystem::path, std::string>> outputs{{output, std::string(bytes.begin(), bytes.end())}};
  if (!depfile.empty()) {
    std::string rule = files::EscapeForDepfile(output.string()) + ": " + files::EscapeForDepfile(source.string());
    // The WAV inputs join the source as prerequisites, giving a rule such as "w.mod: w.modsrc
    // one.wav", so a changed sample rebuilds the module.
    for (const auto& input : parsed.inputFiles) rule += " " + files::EscapeForDepfile(input.string());
    outputs.push_back({depfile, rule + "\n"});
  }
  if (std::string problem = files::WriteWholeFiles(outputs); !problem.empty()) {
    std::fprintf(stderr, "modbuild: %s\n", problem.c_str());
    return 1;
  }
  // Comes after the outputs are written, so a failed build prints no length. The timing is
  // measured on the parsed module, not on the bytes.
  if (printLength) {
    modsource::SongTiming timing = modsource::MeasureSong(parsed.module);
    std::printf("%.3f s, %d rows, %s\n", timing.seconds, timing.rowsPlayed,
                timing.loopsBack ? "then jumps back" : "then starts again at the restart position");
  }
  return 0;
}
