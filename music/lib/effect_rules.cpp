/*
 * Checks single values of a module and answers with nullopt or the message that refuses them.
 * EffectProblem() judges a parameter by its command and passes command E on to ExtendedProblem().
 * NeedsLenient() puts a whole module through these checks, adds those that need its tables, and
 * stops at the first hit.
 */
#include "effect_rules.h"

#include "notation.h"

namespace modsource {

namespace {

std::string Hex(std::uint8_t command, std::uint8_t param) { return FormatEffect(command, param); }

std::optional<std::string> ExtendedProblem(std::uint8_t param) {
  int sub = param >> 4;
  int x = param & 0x0F;
  switch (sub) {
    case 0x1: case 0x2: case 0xA: case 0xB:
      return std::nullopt;
    case 0x9: case 0xC: case 0xD:
      // E90 is refused while E91 passes; the same goes for EC and ED.
      if (x == 0) return "E" + std::string(1, "0123456789ABCDEF"[sub]) + "0 never acts in the player; give a tick 1..F";
      return std::nullopt;
    default:
      return "effect " + Hex(0xE, param) + " is not played by the player (E1x E2x E9x EAx EBx ECx EDx are)";
  }
}

}  // namespace

std::optional<std::string> EffectProblem(std::uint8_t command, std::uint8_t param, int songLength) {
  const int x = param >> 4, y = param & 0x0F;
  switch (command) {
    case 0x5: case 0x6: case 0xA:
      // A31 is refused, while A30, A03 and A00 pass.
      if (x != 0 && y != 0) return "volume slide " + Hex(command, param) + " has both x and y set; players differ on it";
      return std::nullopt;
    case 0x7: case 0x8:
      return "effect " + Hex(command, param) + " is not played by the player";
    case 0xB:
      // Positions count from 0: in a song of 4, B03 is the last one and B04 is refused.
      if (param >= songLength) {
        return "position jump " + Hex(command, param) + " goes past the song's " + std::to_string(songLength) + " positions";
      }
      return std::nullopt;
    case 0xC:
      if (param > 64) return "set volume " + Hex(command, param) + " is above 40 (64)";
      return std::nullopt;
    case 0xD:
      // The hex digits are read as decimal ones. D3A fails on its second digit; D64 has valid
      // digits but lies past row 63.
      if (x > 9 || y > 9 || param > 0x63) return "pattern break " + Hex(command, param) + " must name row 00..63 in decimal";
      return std::nullopt;
    case 0xE:
      return ExtendedProblem(param);
    case 0xF:
      if (param == 0) return "F00 does nothing in the player and stops the song in trackers";
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> VolumeProblem(int volume) {
  if (volume < 0 || volume > 64) return "volume " + std::to_string(volume) + " is outside 0..64";
  return std::nullopt;
}

std::optional<std::string> FinetuneProblem(int finetune) {
  if (finetune < -8 || finetune > 15) return "finetune " + std::to_string(finetune) + " is outside -8..7";
  return std::nullopt;
}

std::optional<std::string> LoopProblem(int startBytes, int lengthBytes, int sampleBytes) {
  if (lengthBytes <= 2) return "loop length " + std::to_string(lengthBytes) + " is 2 bytes or less, which plays as no loop";
  // A loop may end exactly at the sample's end: 100+28 fits 128 bytes.
  if (startBytes + lengthBytes > sampleBytes) {
    return "loop " + std::to_string(startBytes) + "+" + std::to_string(lengthBytes) + " ends beyond the sample's " +
           std::to_string(sampleBytes) + " bytes";
  }
  return std::nullopt;
}

std::optional<std::string> SampleSizeProblem(int sampleBytes) {
  if (sampleBytes > 0 && sampleBytes <= 4) {
    return "a sample of " + std::to_string(sampleBytes) + " bytes is taken as empty by the player; make it 0 or at least 6";
  }
  return std::nullopt;
}

bool NeedsLenient(const Module& module) {
  // Loop fields are stored in units that depend on the format, while LoopProblem() counts bytes.
  const int unit = LoopUnitBytes(module.format);
  for (const Sample& sample : module.samples) {
    int bytes = static_cast<int>(sample.data.size());
    if (VolumeProblem(sample.volume) || sample.finetune > 15 || SampleSizeProblem(bytes)) return true;
    // The stored form of "no loop" is exempt, as its length is no real loop to judge.
    bool noLoop = sample.loopStart == 0 && sample.loopLength == NoLoopLength(module.format);
    if (!noLoop && LoopProblem(sample.loopStart * unit, sample.loopLength * unit, bytes)) return true;
  }
  if (module.songLength == 0 || module.restartPosition >= module.songLength) return true;
  for (const Pattern& pattern : module.patterns) {
    for (const Cell& cell : pattern.cells) {
      if (cell.period != 0 && !NoteOfPeriod(cell.period)) return true;
      // Sample numbers count from 1 and 0 names none, so a number equal to the table's size is
      // still valid.
      if (cell.sample > static_cast<int>(module.samples.size())) return true;
      if ((cell.command || cell.param) && EffectProblem(cell.command, cell.param, module.songLength)) return true;
    }
  }
  return false;
}

}  // namespace modsource
