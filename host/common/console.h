#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace host {

// The DOS console on the host's standard input and output. While a key is
// awaited a terminal is put in raw mode (no echo, no line editing); it is put
// back right after, and also when the process is interrupted.
class Console {
 public:
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void write(const char* bytes, size_t count);
  // The next key; nullopt at the end of input or when Ctrl-C interrupted the wait.
  std::optional<uint8_t> readKey();
  // True once a wait for a key found no key.
  bool inputEnded() const { return inputEnded_; }

  // True once SIGINT or SIGTERM arrived.
  static bool interrupted();

 private:
  bool inputEnded_ = false;
  bool utf8Terminal_;
};

}  // namespace host
