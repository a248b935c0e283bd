/*
 * Connects a program's byte output and single-key input to standard output and input. The
 * constructor hooks SIGINT and SIGTERM; the handler puts the terminal back and raises a
 * process-wide flag that readKey and interrupted look at. savedTerminal and terminalRaw are shared
 * by readKey, the handler and the destructor, so whichever comes first undoes raw mode.
 */
#include "console.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "code_page_437.h"

namespace host {

namespace {

std::atomic<bool> interruptSeen{false};
struct termios savedTerminal;
std::atomic<bool> terminalRaw{false};

// The exchange lets one caller claim the restore; a later call finds false and does nothing.
void RestoreTerminal() {
  if (terminalRaw.exchange(false)) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
}

extern "C" void OnInterrupt(int) {
  RestoreTerminal();
  interruptSeen = true;
}

}  // namespace

Console::Console() : utf8Terminal_(TerminalShowsUtf8()) {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read returns
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

Console::~Console() {
  RestoreTerminal();
  std::fflush(stdout);
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
}

// A terminal that speaks UTF-8 shows the PC's own characters; a pipe or a
// file gets the program's bytes as they are.
void Console::write(const char* bytes, size_t count) {
  if (utf8Terminal_) {
    std::string text = Utf8FromCodePage437({bytes, count});
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    std::fwrite(bytes, 1, count, stdout);
  }
  std::fflush(stdout);
}

std::optional<uint8_t> Console::readKey() {
  std::fflush(stdout);
  bool terminal = isatty(STDIN_FILENO);
  if (terminal && tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
    struct termios raw = savedTerminal;
    // ISIG stays set, so Ctrl-C still raises SIGINT instead of arriving as a byte.
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    terminalRaw = true;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  std::optional<uint8_t> key;
  for (;;) {
    if (interruptSeen) break;
    unsigned char byte;
    ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) {
      key = byte;
      break;
    }
    // Going round again rereads interruptSeen: SIGINT or SIGTERM ends the wait, another handled
    // signal only restarts the read.
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  RestoreTerminal();
  if (!key) inputEnded_ = true;
  return key;
}

bool Console::interrupted() { return interruptSeen; }

}  // namespace host
