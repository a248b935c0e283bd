/*
 * Reads a file's bytes into memory; one that cannot be opened gives nullopt.
 */
#include "file_io.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace modsource {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Without the parentheses around the first argument this would declare a function.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace modsource
