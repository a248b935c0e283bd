/*
 * Keeps a grid of character codes with a cursor and turns it into UTF-8 on request. Bytes pass one
 * by one through put, which moves the cursor or stores a cell. A line feed and a filled row both
 * end in lineFeed, which keeps row_ inside the grid.
 */
#include "text_screen.h"

#include <algorithm>

#include "code_page.h"
#include "utf8.h"

namespace host {

namespace {

constexpr uint8_t Bell = 0x07, Backspace = 0x08, Tab = 0x09, LineFeed = 0x0A, CarriageReturn = 0x0D;
constexpr int TabWidth = 8;

}  // namespace

void TextScreen::clear() {
  cells_.fill(' ');
  column_ = row_ = 0;
}

void TextScreen::write(const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) put(uint8_t(bytes[i]));
}

void TextScreen::put(uint8_t byte) {
  switch (byte) {
    case Bell:
      return;
    case Backspace:
      column_ = std::max(column_ - 1, 0);
      return;
    // At least one blank is written, so column 8 moves on to 16; from column 79 it wraps to 0,
    // itself a stop.
    case Tab:
      // DOS expands a tab into blanks up to the next stop.
      do put(' ');
      while (column_ % TabWidth != 0);
      return;
    case LineFeed:
      lineFeed();
      return;
    case CarriageReturn:
      column_ = 0;
      return;
    default:
      cells_[size_t(row_ * Columns + column_)] = byte;
      // Wrapping comes right after the 80th character, so column_ is always a valid index for the
      // next one.
      if (++column_ == Columns) {
        column_ = 0;
        lineFeed();
      }
  }
}

// At the bottom line the screen scrolls up by one line.
void TextScreen::lineFeed() {
  if (row_ + 1 < Rows) {
    ++row_;
    return;
  }
  // row_ stays on the last line, which is blanked after the others move up.
  std::copy(cells_.begin() + Columns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - Columns, cells_.end(), ' ');
}

std::string TextScreen::text() const {
  std::u32string characters;
  for (int row = 0; row < Rows; ++row) {
    auto begin = cells_.begin() + row * Columns;
    auto end = begin + Columns;
    while (end != begin && end[-1] == ' ') --end;
    for (auto cell = begin; cell != end; ++cell) characters += content::ConsoleCharacter(*cell);
    if (row + 1 < Rows) characters += U'\n';
  }
  return content::ToUtf8(characters);
}

}  // namespace host
