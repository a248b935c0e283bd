// The DOS console on a terminal: the PC's characters where the terminal
// speaks UTF-8, the bytes themselves everywhere else.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/code_page_437.h"

namespace {

struct CharacterCase {
  std::string bytes;
  std::string utf8;
};

// Plain ASCII and the line ends must come through unchanged, while one byte from 80h up becomes a
// character of two or three UTF-8 bytes.
TEST(CodePage437, BytesFrom80hAreTheirCharacters) {
  for (const CharacterCase& c : {CharacterCase{"PACKRUN 1.5\n\r", "PACKRUN 1.5\n\r"},
                                 CharacterCase{"\xFE\xFE", "\u25A0\u25A0"}, CharacterCase{"\x80", "\u00C7"},
                                 CharacterCase{"\xB0\xC4\xDB", "\u2591\u2500\u2588"},
                                 CharacterCase{"\xE1", "\u00DF"}, CharacterCase{"\xFF", "\u00A0"}})
    EXPECT_EQ(host::Utf8FromCodePage437(c.bytes), c.utf8) << c.bytes;
}

// PACKRUN's banner on a pseudo-terminal, in a locale of that language.
std::string BannerOnATerminal(const char* locale) {
  int terminal = -1;
  // The child gets the new terminal as its standard input, output and error, so the program finds
  // itself on a terminal and not on a pipe.
  pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    setenv("LC_ALL", locale, 1);
    execl(PACKRUN, PACKRUN, static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit ends the child without running the test program's own
    // exit handlers.
    _exit(127);
  }
  std::string text;
  char buffer[256];
  // The loop stops on 0 and on an error alike, since Linux reports the closed far side of a
  // pseudo-terminal as an error.
  ssize_t got;
  while ((got = read(terminal, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(got));
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  return text;
}

TEST(ConsoleOnATerminal, ShowsTheBannerAsThePcDoesWhenTheTerminalSpeaksUtf8) {
  std::string shown = BannerOnATerminal("C.UTF-8");
  EXPECT_NE(shown.find("\u25A0\u25A0\u25A0 PACKRUN 1.5 \u25A0\u25A0\u25A0"), std::string::npos) << shown;
  // The byte FEh never occurs in UTF-8, so finding one would mean a character went out
  // unconverted.
  EXPECT_EQ(shown.find('\xFE'), std::string::npos) << shown;
}

TEST(ConsoleOnATerminal, GivesTheBytesToOneThatDoesNot) {
  std::string shown = BannerOnATerminal("C");
  EXPECT_NE(shown.find("\xFE\xFE\xFE PACKRUN 1.5 \xFE\xFE\xFE"), std::string::npos) << shown;
}

}  // namespace
