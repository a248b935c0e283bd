#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace files {

namespace {

std::string Describe(int error) {
  if (error == ENOENT) return "no such file";
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

// The open does not wait for a FIFO's writer; what it opened is then looked
// at before a byte is read.
std::string ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Describe(errno);
  struct stat info {};
  std::string problem;
  if (fstat(fd, &info) != 0) problem = Describe(errno);
  else if (S_ISDIR(info.st_mode)) problem = "is a directory";
  else if (!S_ISREG(info.st_mode)) problem = "not a regular file";
  bytes.clear();
  char buffer[1 << 16];
  while (problem.empty()) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) problem = Describe(errno);
    if (got <= 0) break;
    bytes.append(buffer, size_t(got));
  }
  ::close(fd);
  return problem;
}

}  // namespace files
