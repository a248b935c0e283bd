#include "dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "host.h"
#include "memory.h"

namespace emu {

namespace {

constexpr uint16_t FileNotFound = 2;
constexpr uint16_t PathNotFound = 3;
constexpr uint16_t TooManyOpenFiles = 4;
constexpr uint16_t AccessDenied = 5;
constexpr uint16_t InvalidHandle = 6;
constexpr uint16_t InvalidAccess = 12;
constexpr int FirstFileHandle = 5;
constexpr off_t LargestPosition = 0xFFFFFFFF;
constexpr int Free = -1;
constexpr int StandardDevice = -2;

bool DirectoryExists(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return true;
  struct stat info {};
  return stat(slash == 0 ? "/" : path.substr(0, slash).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

uint16_t ErrorFor(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      return DirectoryExists(path) ? FileNotFound : PathNotFound;
    case ENOTDIR:
      return PathNotFound;
    case EMFILE:
    case ENFILE:
      return TooManyOpenFiles;
    default:
      return AccessDenied;
  }
}

}  // namespace

DosFiles::DosFiles(Memory& memory, Host*& host) : memory_(memory), host_(host) {
  fds_.fill(Free);
  for (int i = 0; i < FirstFileHandle; ++i) fds_[i] = StandardDevice;
}

DosFiles::~DosFiles() { closeAll(); }

void DosFiles::closeAll() {
  for (int i = 0; i < MaxHandles; ++i) {
    if (i >= FirstFileHandle && fds_[i] >= 0) ::close(fds_[i]);
    fds_[i] = i < FirstFileHandle ? StandardDevice : Free;
  }
}

int DosFiles::openCount() const {
  int count = 0;
  for (int i = FirstFileHandle; i < MaxHandles; ++i) count += fds_[i] >= 0;
  return count;
}

// DOS names use '\' between directories; the host uses '/'.
std::string DosFiles::hostPath(const char* name) {
  std::string path(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

uint16_t DosFiles::store(int fd, uint16_t& handle) {
  for (int i = FirstFileHandle; i < MaxHandles; ++i) {
    if (fds_[i] == Free) {
      fds_[i] = fd;
      handle = uint16_t(i);
      return 0;
    }
  }
  ::close(fd);
  return TooManyOpenFiles;
}

int DosFiles::fdOf(uint16_t handle) const {
  if (handle < FirstFileHandle || handle >= MaxHandles) return Free;
  return fds_[handle];
}

// DOS knows files and devices, not FIFOs or directories; a FIFO without a
// writer would also block the open. So only regular files are opened, and the
// non-blocking open is made blocking again once that is known.
uint16_t DosFiles::open(const char* name, uint8_t access, uint16_t& handle) {
  static constexpr int modes[] = {O_RDONLY, O_WRONLY, O_RDWR};
  if ((access & 7) > 2) return InvalidAccess;
  std::string path = hostPath(name);
  if (path.empty()) return FileNotFound;
  if (openCount() >= MaxHandles - FirstFileHandle) return TooManyOpenFiles;
  int fd = ::open(path.c_str(), modes[access & 7] | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ErrorFor(errno, path);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !MakeBlocking(fd)) {
    ::close(fd);
    return AccessDenied;
  }
  return store(fd, handle);
}

// Creating replaces the file under this one name. A host file can have other
// names (a symbolic or hard link); truncating through one would destroy the
// file behind it, so such a name gets a new file of its own. A character
// device (the host's NUL, or a full disk) is written as it is.
uint16_t DosFiles::create(const char* name, uint16_t& handle) {
  std::string path = hostPath(name);
  if (path.empty()) return PathNotFound;
  if (openCount() >= MaxHandles - FirstFileHandle) return TooManyOpenFiles;
  struct stat entry {}, target {};
  bool named = ::lstat(path.c_str(), &entry) == 0;
  bool reaches = ::stat(path.c_str(), &target) == 0;
  if (reaches && S_ISCHR(target.st_mode)) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    return fd < 0 ? ErrorFor(errno, path) : store(fd, handle);
  }
  if (reaches && !S_ISREG(target.st_mode)) return AccessDenied;
  if (named && (S_ISLNK(entry.st_mode) || entry.st_nlink > 1) && ::unlink(path.c_str()) != 0)
    return ErrorFor(errno, path);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return ErrorFor(errno, path);
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink > 1 ||
      ::ftruncate(fd, 0) != 0 || !MakeBlocking(fd)) {
    ::close(fd);
    return AccessDenied;
  }
  return store(fd, handle);
}

uint16_t DosFiles::read(uint16_t handle, uint32_t address, uint16_t count, uint16_t& done) {
  done = 0;
  int fd = fdOf(handle);
  if (fd < 0) return InvalidHandle;
  // Straight into memory, unless the range wraps at 1 MB: a loader asks for
  // 64 KB at a time, however little of the file is left.
  address &= Memory::Size - 1;
  bool wraps = address + count > Memory::Size;
  std::vector<uint8_t> buffer(wraps ? count : 0);
  uint8_t* into = wraps ? buffer.data() : memory_.view(address, count);
  size_t total = 0;
  while (total < count) {
    ssize_t got = ::read(fd, into + total, count - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return AccessDenied;
    if (got == 0) break;
    total += size_t(got);
  }
  if (wraps) memory_.store(address, buffer.data(), uint32_t(total));
  done = uint16_t(total);
  return 0;
}

uint16_t DosFiles::write(uint16_t handle, uint32_t address, uint16_t count, uint16_t& done) {
  done = 0;
  std::vector<uint8_t> buffer(count);
  memory_.load(address, buffer.data(), count);
  if (handle == 1 || handle == 2) {
    if (host_) host_->consoleWrite(reinterpret_cast<const char*>(buffer.data()), count);
    done = count;
    return 0;
  }
  int fd = fdOf(handle);
  if (fd < 0) return InvalidHandle;
  size_t total = 0;
  while (total < count) {
    ssize_t put = ::write(fd, buffer.data() + total, count - total);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;  // disk full: DOS reports the short count, not an error
    total += size_t(put);
  }
  done = uint16_t(total);
  return 0;
}

// DOS positions are 32 bits. A host file that is larger shows to DOS as the
// largest file it can address: the pointer stops at FFFFFFFFh, never wraps.
// From the start the distance is unsigned; from the current position or the
// end it is signed.
uint16_t DosFiles::seek(uint16_t handle, uint8_t origin, uint32_t distance, uint32_t& position) {
  static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  int fd = fdOf(handle);
  if (fd < 0) return InvalidHandle;
  if (origin > 2) return 1;  // invalid function
  off_t offset = origin == 0 ? off_t(distance) : off_t(int32_t(distance));
  off_t result = ::lseek(fd, offset, whence[origin]);
  if (result > LargestPosition) result = ::lseek(fd, LargestPosition, SEEK_SET);
  if (result < 0) return 0x19;  // seek error
  position = uint32_t(result);
  return 0;
}

uint16_t DosFiles::close(uint16_t handle) {
  int fd = fdOf(handle);
  if (fd < 0) return InvalidHandle;
  ::close(fd);
  fds_[handle] = Free;
  return 0;
}

bool DosFiles::sameFile(const char* first, const char* second) const {
  struct stat a {}, b {};
  return ::stat(hostPath(first).c_str(), &a) == 0 && ::stat(hostPath(second).c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

uint16_t DosFiles::remove(const char* name) {
  std::string path = hostPath(name);
  if (path.empty()) return FileNotFound;
  if (::unlink(path.c_str()) != 0) return ErrorFor(errno, path);
  return 0;
}

}  // namespace emu
