// The tracker notation of cells (`C#2 03 A04`), shared by the parser and the dump so
// that a dumped module reads back the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "module.h"

namespace modsource {

// "C-1".."B-3" -> finetune-0 period; nullopt for anything else.
std::optional<std::uint16_t> PeriodOfNote(std::string_view text);
// Period -> "C-2", or nullopt when the period is not one of the 36 notes.
std::optional<std::string> NoteOfPeriod(std::uint16_t period);

// A note name with any octave 0..9 -> semitones from C-2; nullopt if not a note name.
std::optional<int> SemitonesFromC2(std::string_view text);

enum class CellTokenKind { Note, NoNote, RawPeriod, Sample, NoSample, Effect, NoEffect, Unknown };
CellTokenKind ClassifyCellToken(std::string_view token);

// The full form the dump writes: note (or raw period P123), two-digit sample, effect.
std::string FormatCell(const Cell& cell);
std::string FormatEffect(std::uint8_t command, std::uint8_t param);

}  // namespace modsource
