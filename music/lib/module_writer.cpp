/*
 * Serialises a Module in the same order in which ReadModule takes it apart, with the sample data
 * after the last pattern. Counts are not checked here: the samples, patterns and cells must
 * already match the format and the order table.
 */
#include "module_writer.h"

namespace modsource {

namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Writes exactly `size` bytes, cutting a longer text and filling a shorter one with zeros. A text
// that fills the field gets no closing zero.
void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

}  // namespace

// Sample 18, period 428, command A and parameter 4 become 11 AC 2A 04. Period bits above the
// twelfth are dropped.
std::array<std::uint8_t, 4> PackCell(const Cell& cell) {
  return {static_cast<std::uint8_t>((cell.sample & 0xF0) | ((cell.period >> 8) & 0x0F)),
          static_cast<std::uint8_t>(cell.period & 0xFF),
          static_cast<std::uint8_t>(((cell.sample & 0x0F) << 4) | (cell.command & 0x0F)), cell.param};
}

std::vector<std::uint8_t> WriteModule(const Module& module) {
  std::vector<std::uint8_t> out;
  PutText(out, module.title, kTitleSize);
  for (const Sample& sample : module.samples) {
    PutText(out, sample.name, kSampleNameSize);
    // Relies on an even data size; an odd byte would be written below without being counted, and
    // shift the samples after it for a reader.
    PutWord(out, static_cast<std::uint16_t>(sample.data.size() / 2));
    out.push_back(sample.finetune);
    out.push_back(sample.volume);
    PutWord(out, sample.loopStart);
    PutWord(out, sample.loopLength);
  }
  out.push_back(module.songLength);
  out.push_back(module.restartPosition);
  out.insert(out.end(), module.order.begin(), module.order.end());
  // Empty in the 15-sample form, so there the patterns follow the order table directly.
  for (char c : InfoOf(module.format).signature) out.push_back(static_cast<std::uint8_t>(c));
  for (const Pattern& pattern : module.patterns) {
    for (const Cell& cell : pattern.cells) {
      auto packed = PackCell(cell);
      out.insert(out.end(), packed.begin(), packed.end());
    }
  }
  for (const Sample& sample : module.samples) {
    for (std::int8_t value : sample.data) out.push_back(static_cast<std::uint8_t>(value));
  }
  return out;
}

}  // namespace modsource
