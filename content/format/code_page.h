// The magazine's character set: the Mazovia code page, which is code page 437
// with the Polish letters in place of some accented Latin ones.
#pragma once

#include <cstdint>
#include <optional>

namespace content {

// The byte that stands for a Unicode character, if the code page has it.
// Control characters have no byte: 0Ah and 0Dh are the page text's own codes.
std::optional<uint8_t> CodePageByte(char32_t character);

// The character a byte stands for, or 0 when it stands for none.
char32_t CodePageCharacter(uint8_t byte);

// What the DOS text screen shows for a byte: code page 437, with the glyphs
// of the control codes (0 a blank, 01h a face, ...) and 7Fh a house.
char32_t ConsoleCharacter(uint8_t byte);

}  // namespace content
