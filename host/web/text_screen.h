#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// The text screen of video mode 03h: 80x25 cells of code page 437 and a
// cursor, written the way DOS and the BIOS teletype write the console.
class TextScreen {
 public:
  static constexpr int Columns = 80;
  static constexpr int Rows = 25;

  TextScreen() { clear(); }

  // What a mode set does: blanks everywhere, the cursor at the top left.
  void clear();
  void write(const char* bytes, size_t count);
  // The screen as UTF-8 text: 25 lines, the blanks at their ends left off.
  std::string text() const;

 private:
  void put(uint8_t byte);
  void lineFeed();

  std::array<uint8_t, Columns * Rows> cells_{};
  int column_ = 0;
  int row_ = 0;
};

}  // namespace host
