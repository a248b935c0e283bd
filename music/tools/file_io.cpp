/*
 * Reads a whole file into memory, and replaces a file by writing a ".partial" neighbour and
 * renaming it over the target, so that a failed write leaves the old contents in place.
 */
#include "file_io.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace modsource {

// An empty file gives an empty vector; nullopt means that it could not be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create " + temporary.string();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk shows in the check below.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary);
      return "cannot write " + temporary.string();
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary);
    return "cannot rename " + temporary.string() + " to " + path.string() + ": " + error.message();
  }
  return {};
}

}  // namespace modsource
