#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace emu {

class Memory;
class Host;

// DOS file handles over host files in the current directory. Handles 0-4 are
// the standard devices; 1 and 2 write to the console.
class DosFiles {
 public:
  static constexpr int MaxHandles = 20;

  DosFiles(Memory& memory, Host*& host);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  uint16_t open(const char* name, uint8_t access, uint16_t& handle);
  uint16_t create(const char* name, uint16_t& handle);
  uint16_t read(uint16_t handle, uint32_t address, uint16_t count, uint16_t& done);
  uint16_t write(uint16_t handle, uint32_t address, uint16_t count, uint16_t& done);
  uint16_t seek(uint16_t handle, uint8_t origin, uint32_t distance, uint32_t& position);
  uint16_t close(uint16_t handle);
  uint16_t remove(const char* name);
  // True when both names reach one existing host file, whatever links lead there.
  bool sameFile(const char* first, const char* second) const;

  void closeAll();
  int openCount() const;

 private:
  static std::string hostPath(const char* name);
  uint16_t store(int fd, uint16_t& handle);
  int fdOf(uint16_t handle) const;

  Memory& memory_;
  Host*& host_;
  std::array<int, MaxHandles> fds_{};  // -1 free; standard handles are marked 0
};

}  // namespace emu
