#include "output_file.h"

#include <fstream>

namespace files {

std::string WriteAtomically(const std::filesystem::path& path,
                            const std::function<bool(const std::filesystem::path& temporary)>& write) {
  std::filesystem::path temporary = path;
  temporary += ".part";
  std::error_code error;
  if (!write(temporary)) {
    std::filesystem::remove(temporary, error);
    return "cannot write " + path.string();
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return "cannot replace " + path.string() + ": " + error.message();
  }
  return {};
}

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  return WriteAtomically(path, [&](const std::filesystem::path& temporary) {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    return bool(file);
  });
}

std::string EscapeForDepfile(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace files
