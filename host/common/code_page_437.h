// The PC's console character set, for a terminal that shows UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The bytes as the PC's screen shows them: ASCII stays as it is, each byte
// from 80h as its code page 437 character (FEh as U+25A0) in UTF-8.
std::string Utf8FromCodePage437(std::string_view bytes);

// True when standard output is a terminal whose locale speaks UTF-8; output
// to a pipe or a file stays byte for byte.
bool TerminalShowsUtf8();

}  // namespace host
