/*
 * Converts between cell values and tracker text in both directions. Notes are found by position:
 * kNoteNames must stay in the semitone order of kPeriods, which holds three octaves of twelve.
 * ClassifyCellToken judges a token by its shape alone, and PeriodOfNote decides whether the note
 * really exists.
 */
#include "notation.h"

#include <cctype>
#include <cstdio>

namespace modsource {

namespace {

constexpr std::string_view kNoteNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Semitone within the octave and the octave digit of "C#2"-like text.
std::optional<std::pair<int, int>> SplitNote(std::string_view text) {
  if (text.size() != 3 || !IsDigit(text[2])) return std::nullopt;
  for (int i = 0; i < 12; ++i) {
    if (text.substr(0, 2) == kNoteNames[i]) return std::pair{i, text[2] - '0'};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint16_t> PeriodOfNote(std::string_view text) {
  auto note = SplitNote(text);
  if (!note || note->second < 1 || note->second > 3) return std::nullopt;
  // "C#2" gives (2 - 1) * 12 + 1 = 13, which is period 404.
  return kPeriods[(note->second - 1) * 12 + note->first];
}

std::optional<std::string> NoteOfPeriod(std::uint16_t period) {
  for (int i = 0; i < 36; ++i) {
    // The inverse of PeriodOfNote: index 13 gives name 13 % 12 = 1 and octave digit '1' + 1, so
    // "C#2".
    if (kPeriods[i] == period) return std::string(kNoteNames[i % 12]) + static_cast<char>('1' + i / 12);
  }
  return std::nullopt;
}

std::optional<int> SemitonesFromC2(std::string_view text) {
  auto note = SplitNote(text);
  if (!note) return std::nullopt;
  // Not limited to the octaves of the period table, so the result can be negative: "B-1" gives -12
  // + 11 = -1.
  return (note->second - 2) * 12 + note->first;
}

CellTokenKind ClassifyCellToken(std::string_view token) {
  if (token == "---") return CellTokenKind::NoNote;
  if (token == "..") return CellTokenKind::NoSample;
  if (token == "...") return CellTokenKind::NoEffect;
  if (token.size() == 2 && IsDigit(token[0]) && IsDigit(token[1])) return CellTokenKind::Sample;
  // P with one to four digits. The number is not compared with the 12-bit range of a period here.
  if (token.size() >= 2 && token.size() <= 5 && token[0] == 'P') {
    bool digits = true;
    for (char c : token.substr(1)) digits = digits && IsDigit(c);
    if (digits) return CellTokenKind::RawPeriod;
  }
  // "E#2" passes as a note by its shape, but PeriodOfNote returns nullopt for it because no such
  // name is in the table.
  if (token.size() == 3 && (token[1] == '-' || token[1] == '#') && token[0] >= 'A' && token[0] <= 'G') {
    return CellTokenKind::Note;
  }
  if (token.size() == 3 && IsHex(token[0]) && IsHex(token[1]) && IsHex(token[2])) return CellTokenKind::Effect;
  return CellTokenKind::Unknown;
}

std::string FormatEffect(std::uint8_t command, std::uint8_t param) {
  // Three digits and the closing zero; the mask keeps the command to one digit so that the text
  // fits.
  char text[4];
  std::snprintf(text, sizeof text, "%X%02X", command & 0x0F, param);
  return text;
}

std::string FormatCell(const Cell& cell) {
  std::string note;
  if (cell.period == 0) {
    note = "---";
  } else if (auto name = NoteOfPeriod(cell.period)) {
    note = *name;
  } else {
    // A period outside the table keeps its exact value this way, for example P429.
    note = "P" + std::to_string(cell.period);
  }
  char sample[8];
  std::snprintf(sample, sizeof sample, "%02d", cell.sample);
  return note + " " + sample + " " + FormatEffect(cell.command, cell.param);
}

}  // namespace modsource
