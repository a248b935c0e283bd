/*
 * Writes output files so that a regular target is replaced whole or not at all. Bytes go to a
 * temporary in the target's folder, and a commit closes it and renames it over the target; without
 * a commit the destructor removes it. The first error is kept in failure_, stops later writes and
 * comes back from the commit. CommitAll closes all its outputs before it renames the first.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <random>

namespace files {

namespace {

constexpr int NameAttempts = 100;

std::string CannotWrite(const std::filesystem::path& path) { return "cannot write " + path.string(); }

// A short name of its own, whatever the length of the output's name.
std::filesystem::path TemporaryName(const std::filesystem::path& folder) {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 random{std::random_device{}()};
  std::string name = ".part-";
  for (int i = 0; i < 12; ++i) name += Letters[random() % (sizeof Letters - 1)];
  return folder / name;
}

// A file-size limit then shows as a failed write, which is cleaned up,
// instead of ending the program with a half-written temporary.
void FailWritesBeyondTheSizeLimit() {
  static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  (void)ignored;
}

}  // namespace

OutputFile::OutputFile(std::filesystem::path path) : path_(std::move(path)) {
  FailWritesBeyondTheSizeLimit();
  struct stat existing {};
  // A device or FIFO is written directly, since a rename would replace it with a plain file.
  // temporary_ stays empty, which makes putInPlace and discard leave the path alone.
  if (::stat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) {
      failure_ = CannotWrite(path_);
      return;
    }
    int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) file_ = fdopen(fd, "wb");
    if (!file_) failure_ = CannotWrite(path_);
    if (fd >= 0 && !file_) ::close(fd);
    return;
  }
  // rename works only within one file system, hence the target's own folder; a bare file name has
  // an empty parent.
  std::filesystem::path folder = path_.parent_path().empty() ? "." : path_.parent_path();
  for (int attempt = 0; attempt < NameAttempts; ++attempt) {
    std::filesystem::path candidate = TemporaryName(folder);
    // O_EXCL makes a taken name fail with EEXIST, so an existing file is not overwritten and
    // another name is tried.
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      failure_ = CannotWrite(path_);
      return;
    }
    // Recorded before fdopen, so that discard can unlink the file if that fails.
    temporary_ = candidate;
    file_ = fdopen(fd, "wb");
    if (!file_) {
      failure_ = CannotWrite(path_);
      ::close(fd);
      discard();
    }
    return;
  }
  failure_ = CannotWrite(path_);
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::write(const void* bytes, size_t count) {
  // failure_ is tested first because file_ is null after a failed open.
  if (failure_.empty() && std::fwrite(bytes, 1, count, file_) != count) failure_ = CannotWrite(path_);
}

// Returns to the position it came from, so the next write continues there. A stream that cannot
// seek fails here.
void OutputFile::writeAt(long offset, const void* bytes, size_t count) {
  if (!failure_.empty()) return;
  long end = std::ftell(file_);
  if (end < 0 || std::fseek(file_, offset, SEEK_SET) != 0) {
    failure_ = CannotWrite(path_);
    return;
  }
  write(bytes, count);
  if (failure_.empty() && std::fseek(file_, end, SEEK_SET) != 0) failure_ = CannotWrite(path_);
}

std::string OutputFile::finishWriting() {
  if (!file_) return failure_.empty() ? CannotWrite(path_) : failure_;
  if (failure_.empty() && (std::fflush(file_) != 0 || std::ferror(file_))) failure_ = CannotWrite(path_);
  // The stream is closed even after a failure, and closing can itself report a late write error.
  if (std::fclose(file_) != 0 && failure_.empty()) failure_ = CannotWrite(path_);
  file_ = nullptr;
  return failure_;
}

std::string OutputFile::putInPlace() {
  if (temporary_.empty()) return {};
  if (::rename(temporary_.c_str(), path_.c_str()) != 0)
    return "cannot replace " + path_.string() + ": " + std::strerror(errno);
  // The temporary name is gone after the rename; clearing it leaves discard nothing to unlink.
  temporary_.clear();
  return {};
}

void OutputFile::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

std::string OutputFile::commit() {
  OutputFile* outputs[] = {this};
  return CommitAll(outputs);
}

std::string CommitAll(std::span<OutputFile* const> outputs) {
  std::string failure;
  for (OutputFile* output : outputs) {
    std::string problem = output->finishWriting();
    if (failure.empty()) failure = problem;
  }
  for (OutputFile* output : outputs) {
    // Once anything has failed no further output is renamed; those already in place stay, and
    // discard removes the other temporaries.
    if (failure.empty()) failure = output->putInPlace();
    output->discard();
  }
  return failure;
}

std::string WriteAtomically(const std::filesystem::path& path, const std::function<bool(std::FILE* file)>& write) {
  OutputFile output(path);
  // An output that is not committed removes its temporary.
  if (output.stream() && !write(output.stream())) return "cannot write " + path.string();
  return output.commit();
}

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  OutputFile output(path);
  output.write(bytes.data(), bytes.size());
  return output.commit();
}

std::string WriteWholeFiles(const std::vector<std::pair<std::filesystem::path, std::string>>& files) {
  // The pointers in all stay valid while this vector grows, as it moves the unique_ptrs and not
  // the objects.
  std::vector<std::unique_ptr<OutputFile>> outputs;
  std::vector<OutputFile*> all;
  for (const auto& [path, bytes] : files) {
    outputs.push_back(std::make_unique<OutputFile>(path));
    outputs.back()->write(bytes.data(), bytes.size());
    all.push_back(outputs.back().get());
  }
  return CommitAll(all);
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
