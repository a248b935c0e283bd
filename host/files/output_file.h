// Files the tools and front ends write: never left half-written.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace files {

// `write` fills a temporary file beside `path`, which then replaces `path`; on
// any failure the temporary is removed and `path` is untouched. Returns "" or
// what went wrong.
std::string WriteAtomically(const std::filesystem::path& path,
                            const std::function<bool(const std::filesystem::path& temporary)>& write);
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// The same for a file written as it is made: bytes go to the temporary as
// they come, commit() puts it in place of `path`; a file not committed is
// removed with its temporary.
class OutputFile {
 public:
  explicit OutputFile(std::filesystem::path path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(const void* bytes, size_t count);
  // Overwrites bytes already written, as a header that is known at the end.
  void writeAt(long offset, const void* bytes, size_t count);
  // "" or what went wrong (then nothing replaced `path`).
  std::string commit();

 private:
  std::filesystem::path path_;
  std::filesystem::path temporary_;
  FILE* file_ = nullptr;
  bool failed_ = false;
};

// A path as a make rule in a depfile needs it.
std::string EscapeForDepfile(const std::string& path);

}  // namespace files
