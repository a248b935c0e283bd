// mzwrite LOAD_MODULE RELOCATIONS LAYOUT OUT.EXE: puts an MZ header in front
// of a load module. RELOCATIONS holds little-endian 32-bit offsets of segment
// words, LAYOUT the four words of dos_program.ld's .layout section.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "mz_executable.h"
#include "output_file.h"

namespace {

// No value means the file could not be opened; an empty file gives an empty vector, so an empty
// relocation list passes the checks in main.
std::optional<std::vector<uint8_t>> ReadFile(const char* name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Builds each word from its highest byte down: 34 12 01 00 goes through 0, 1 and 0x112 and ends as
// 0x11234. A remainder of one to three bytes would be dropped, so main checks the sizes first.
std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes) {
  std::vector<uint32_t> words(bytes.size() / 4);
  for (size_t i = 0; i < words.size(); ++i)
    for (int b = 3; b >= 0; --b) words[i] = words[i] << 8 | bytes[4 * i + b];
  return words;
}

int Fail(const char* output, const std::string& problem) {
  std::fprintf(stderr, "mzwrite: %s: %s\n", output, problem.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "Usage: mzwrite LOAD_MODULE RELOCATIONS LAYOUT OUT.EXE\n");
    return 2;
  }
  const char* output = argv[4];
  auto module = ReadFile(argv[1]);
  auto relocations = ReadFile(argv[2]);
  auto layoutBytes = ReadFile(argv[3]);
  if (!module || !relocations || !layoutBytes) return Fail(output, "cannot read an input file");
  if (relocations->size() % 4 != 0 || layoutBytes->size() != 16)
    return Fail(output, "the relocations or the layout are not whole 32-bit words");
  // Exactly four words, since the layout was checked to be 16 bytes.
  std::vector<uint32_t> layoutWords = Words(*layoutBytes);
  mz::Layout layout{layoutWords[0], layoutWords[1], layoutWords[2], layoutWords[3]};
  mz::Executable executable = mz::BuildExecutable(*module, Words(*relocations), layout);
  // The output is written only after the build reports no problem, so a refused input leaves an
  // existing file as it was.
  if (!executable.problem.empty()) return Fail(output, executable.problem);
  std::string problem = files::WriteWholeFile(
      output, {reinterpret_cast<const char*>(executable.bytes.data()), executable.bytes.size()});
  return problem.empty() ? 0 : Fail(output, problem);
}
