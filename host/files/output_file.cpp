#include "output_file.h"

#include <fstream>

namespace files {

namespace {

std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  temporary += ".part";
  return temporary;
}

// Puts a finished temporary in place of `path`; "" or what went wrong.
std::string Replace(const std::filesystem::path& temporary, const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (!error) return {};
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  return "cannot replace " + path.string() + ": " + error.message();
}

}  // namespace

std::string WriteAtomically(const std::filesystem::path& path,
                            const std::function<bool(const std::filesystem::path& temporary)>& write) {
  std::filesystem::path temporary = TemporaryFor(path);
  if (!write(temporary)) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return "cannot write " + path.string();
  }
  return Replace(temporary, path);
}

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  return WriteAtomically(path, [&](const std::filesystem::path& temporary) {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    return bool(file);
  });
}

OutputFile::OutputFile(std::filesystem::path path)
    : path_(std::move(path)), temporary_(TemporaryFor(path_)), file_(std::fopen(temporary_.c_str(), "wb")) {
  failed_ = !file_;
}

OutputFile::~OutputFile() {
  if (!file_) return;
  std::fclose(file_);
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

void OutputFile::write(const void* bytes, size_t count) {
  if (!failed_ && std::fwrite(bytes, 1, count, file_) != count) failed_ = true;
}

void OutputFile::writeAt(long offset, const void* bytes, size_t count) {
  if (failed_) return;
  long end = std::ftell(file_);
  if (end < 0 || std::fseek(file_, offset, SEEK_SET) != 0) {
    failed_ = true;
    return;
  }
  write(bytes, count);
  if (std::fseek(file_, end, SEEK_SET) != 0) failed_ = true;
}

std::string OutputFile::commit() {
  if (!file_) return "cannot write " + path_.string();
  bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !closed) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    return "cannot write " + path_.string();
  }
  return Replace(temporary_, path_);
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
