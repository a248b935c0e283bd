// Files the tools and front ends write: never left half-written, and a set of
// files that belong together is replaced all at once or not at all.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace files {

// A file written as it is made. A regular file (or a new one) is written to a
// temporary beside it, under a name of its own created exclusively, so nothing
// planted there is followed; commit() puts it in place of `path`. A FIFO or a
// device cannot be replaced and is written straight. A file not committed
// leaves no temporary behind.
class OutputFile {
 public:
  explicit OutputFile(std::filesystem::path path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(const void* bytes, size_t count);
  // Overwrites bytes already written, as a header that is known at the end.
  void writeAt(long offset, const void* bytes, size_t count);
  // For writers that want a stream of their own (libpng); null when the
  // file could not be opened.
  std::FILE* stream() const { return file_; }
  // "" or what went wrong (then nothing replaced `path`).
  std::string commit();

 private:
  friend std::string CommitAll(std::span<OutputFile* const> outputs);
  std::string finishWriting();
  std::string putInPlace();
  void discard();

  std::filesystem::path path_;
  std::filesystem::path temporary_;  // empty when written straight
  std::FILE* file_ = nullptr;
  std::string failure_;
};

// Finishes every file; only when all of them were written does any replace
// its path. "" or what went wrong.
std::string CommitAll(std::span<OutputFile* const> outputs);

// `write` fills the open file; returns "" or what went wrong, with `path`
// untouched on a failure.
std::string WriteAtomically(const std::filesystem::path& path, const std::function<bool(std::FILE* file)>& write);
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);
// Several files that belong together: all are replaced, or none.
std::string WriteWholeFiles(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

// A path as a make rule in a depfile needs it.
std::string EscapeForDepfile(const std::string& path);

}  // namespace files
