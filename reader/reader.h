// The magazine reader's state: one instance per program, passed by reference
// so that tests make their own.
#pragma once

#include <cstdint>

namespace reader {

// Where the content image lies once the program is loaded.
struct ContentLocation {
  uint16_t zoneTable;  // segment of the ZoneTable (its block words are relocated)
  uint16_t picture;    // BackgroundPicture block: picture, palette at FA00h
  uint16_t font;       // FontSheet, PointerSprite at 3379h
};

struct ReaderState {
  uint16_t Zone;
  uint16_t Page;
  uint16_t PageTableOffset;
  uint16_t FirstPage;
  uint16_t LastPage;
  uint16_t RevealCounter;
  uint16_t CursorX;
  uint16_t CursorY;
};

struct Reader {
  uint16_t PageBuffer;
  uint16_t BackBuffer;
  ReaderState state;
  uint8_t CheckFlags;
  uint16_t RequiredMemory;
  uint16_t CheckErrors;
  ContentLocation content;
};

// The mouse as ComposeFrame read it.
struct PointerState {
  uint16_t buttons;
  uint16_t x;
  uint16_t y;
};

}  // namespace reader
