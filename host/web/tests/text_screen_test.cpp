#include "text_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The screen's text with the 25 lines' ends cut at the last written one.
std::string shown(const host::TextScreen& screen) {
  std::string text = screen.text();
  return text.substr(0, text.find_last_not_of('\n') + 1);
}

TEST(TextScreen, WritesAsTheConsoleDoes) {
  struct Case {
    std::string written, expected;
  };
  const Case cases[] = {
      {"", ""},
      {"\n\n\rVelmoor startup ...\n\n\r", "\n\nVelmoor startup ..."},
      {"ab\rc", "cb"},                      // a carriage return goes back to the line's start
      {"ab\ncd", "ab\n  cd"},               // a line feed keeps the column
      {"abc\b\bX", "aXc"},                  // backspace moves left without erasing
      {"\bA", "A"},                         // and stops at the left edge
      {"a\tb", "a       b"},                // tabs stop every 8 columns
      {"a\ab", "ab"},                       // the bell shows nothing
      {"\x01\x03\x7F\xC9\xCD\xBB", "☺♥⌂╔═╗"},  // code page 437 glyphs
      {std::string(80, 'x') + "y", std::string(80, 'x') + "\ny"},  // the 81st column wraps
  };
  for (const Case& c : cases) {
    host::TextScreen screen;
    screen.write(c.written.data(), c.written.size());
    EXPECT_EQ(shown(screen), c.expected) << c.written;
  }
}

TEST(TextScreen, ScrollsUpAtTheBottomLine) {
  host::TextScreen screen;
  for (int line = 1; line <= 26; ++line) {
    std::string text = std::to_string(line) + "\n\r";
    screen.write(text.data(), text.size());
  }
  std::string text = screen.text();
  EXPECT_EQ(text.substr(0, 5), "3\n4\n5");
  EXPECT_EQ(text.substr(text.size() - 6), "25\n26\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
}

TEST(TextScreen, ClearingBlanksItAndHomesTheCursor) {
  host::TextScreen screen;
  screen.write("abc\n\rdef", 8);
  screen.clear();
  screen.write("Z", 1);
  EXPECT_EQ(shown(screen), "Z");
}

}  // namespace
