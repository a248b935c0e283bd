/*
 * Fetches the command tail from the program's prefix and cuts it into words in place, without
 * allocating.
 */
#include "command_tail.h"

#include "pc/pc.h"

namespace rletool {

namespace {

constexpr uint16_t TailOffset = 0x80;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

uint8_t ReadCommandTail(TailText& text) {
  uint16_t psp = pc::dos::ProgramSegment();
  uint8_t length = pc::ReadByte(psp, TailOffset);
  if (length > TailCapacity) length = TailCapacity;
  // A zero length would wrap to 255 here. For " x.bin" the length 6 gives 5 characters, read from
  // offset 82h.
  uint8_t count = length == 0 ? 0 : uint8_t(length - 1);
  for (uint8_t i = 0; i < count; ++i)
    text[i] = char(pc::ReadByte(psp, uint16_t(TailOffset + 2 + i)));
  text[count] = 0;
  return count;
}

bool SplitTwoWords(TailText& text, const char*& first, const char*& second) {
  const char* words[2] = {nullptr, nullptr};
  uint8_t found = 0;
  for (uint16_t i = 0; text[i] != 0; ++i) {
    if (IsBlank(text[i])) {
      // The zero ends the word before it and marks the next character as a word's start.
      text[i] = 0;
    } else if (i == 0 || text[i - 1] == 0) {
      if (found == 2) return false;
      words[found++] = &text[i];
    }
  }
  first = words[0];
  second = words[1];
  return found == 2;
}

}  // namespace rletool
