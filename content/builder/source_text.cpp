/*
 * Loads a file, decodes its UTF-8 strictly and splits it into numbered lines. Malformed bytes are
 * logged and replaced while decoding goes on, so one pass reports every bad spot, but the caller
 * then gets no lines at all. It also formats characters for error messages.
 */
#include "source_text.h"

#include <cstdio>

#include "input_file.h"
#include "utf8.h"

namespace content {
namespace {

// Decodes one UTF-8 sequence at `at`; returns false for a malformed one.
bool DecodeOne(const std::string& bytes, size_t& at, char32_t& character) {
  // `at` must be inside `bytes`. On failure neither `at` nor `character` is changed, so the caller
  // has to step forward itself.
  const auto lead = uint8_t(bytes[at]);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    length = 1;
    value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return false;
  }
  if (at + length > bytes.size()) return false;
  for (int i = 1; i < length; ++i) {
    const auto next = uint8_t(bytes[at + i]);
    if ((next & 0xC0) != 0x80) return false;
    // Each following byte adds six bits: C5 82 gives 5, then 5 * 64 + 2 = 322, which is U+0142.
    value = (value << 6) | (next & 0x3F);
  }
  // The smallest value that needs each length, indexed by length. It rejects overlong forms such
  // as C0 80, which would decode to 0 in two bytes; surrogates and values past U+10FFFF are
  // rejected with them.
  static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return false;
  at += length;
  character = value;
  return true;
}

}  // namespace

std::optional<std::vector<SourceLine>> ReadSourceLines(const std::filesystem::path& path,
                                                       const std::string& displayName,
                                                       DiagnosticLog& log) {
  std::string bytes;
  if (std::string problem = files::ReadWholeFile(path, bytes); !problem.empty()) {
    log.error({displayName, 1, 1}, "cannot open the file: " + problem);
    return std::nullopt;
  }
  std::vector<SourceLine> lines;
  SourceLine current;
  bool failed = false;
  size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] == '\n') {
      if (!current.text.empty() && current.text.back() == U'\r') current.text.pop_back();
      lines.push_back(std::move(current));
      // Runs after the push, so the size already counts the finished line: after the first line
      // the next number is 2.
      current = SourceLine{int(lines.size()) + 1, {}};
      ++at;
      continue;
    }
    char32_t character = 0;
    if (!DecodeOne(bytes, at, character)) {
      log.error({displayName, current.number, int(current.text.size()) + 1},
                "the file is not valid UTF-8 here");
      failed = true;
      // Resynchronise on the next byte that can start a character.
      do ++at;
      while (at < bytes.size() && (uint8_t(bytes[at]) & 0xC0) == 0x80);
      current.text.push_back(U'\uFFFD');
      continue;
    }
    current.text.push_back(character);
  }
  if (!current.text.empty()) lines.push_back(std::move(current));
  if (failed) return std::nullopt;
  return lines;
}

std::string DescribeCharacter(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", unsigned(character));
  // Control characters and the space would be invisible in quotes, so they appear as the code
  // alone, such as U+0020.
  if (character <= 0x20 || (character >= 0x7F && character < 0xA0)) return code;
  return "'" + ToUtf8(std::u32string_view(&character, 1)) + "' (" + code + ")";
}

}  // namespace content
