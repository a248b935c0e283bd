/*
 * Turns a Module into source text by appending statement after statement to one string. DumpModule
 * writes a summary comment and the global settings, then the samples worth listing, the order
 * table and the patterns. Optional statements such as restart, loop and songlength appear only
 * when the value differs from what their absence stands for. Cells go through FormatCell, so their
 * notation is decided there and not here.
 */
#include "module_dump.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "effect_rules.h"
#include "notation.h"

namespace modsource {

namespace {

constexpr int kDataBytesPerLine = 32;
constexpr int kOrderEntriesPerLine = 16;

// Puts a backslash before quotes and backslashes. A byte outside printable ASCII becomes a
// question mark, since SplitLine refuses such bytes in a text.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char ch = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') out += '\\';
    out += (ch < 0x20 || ch > 0x7E) ? '?' : c;
  }
  return out + "\"";
}

// Maps 8..15 to -8..-1, so 15 prints as -1. A value above 15 fits no signed nibble and is printed
// unchanged.
int SignedFinetune(std::uint8_t finetune) { return finetune < 8 ? finetune : finetune <= 15 ? finetune - 16 : finetune; }

// The neutral loop length depends on the form: a loopLength of 1 counts as untouched in the
// 31-sample forms but as set in the 15-sample form.
bool LooksDefined(const Sample& sample, ModuleFormat format) {
  return !sample.name.empty() || !sample.data.empty() || sample.volume || sample.finetune || sample.loopStart ||
         sample.loopLength != NoLoopLength(format);
}

void DumpSample(std::string& out, int number, const Sample& sample, ModuleFormat format, SampleDataInDump data) {
  out += "sample " + std::to_string(number) + " " + Quoted(sample.name) + " volume " + std::to_string(sample.volume) +
         " finetune " + std::to_string(SignedFinetune(sample.finetune)) + "\n";
  if (sample.loopStart != 0 || sample.loopLength != NoLoopLength(format)) {
    // The fields hold file units but the text gives bytes, so a loopStart of 50 prints as 100 in a
    // 31-sample form.
    const int unit = LoopUnitBytes(format);
    out += "  loop " + std::to_string(sample.loopStart * unit) + " " + std::to_string(sample.loopLength * unit) + "\n";
  }
  if (data == SampleDataInDump::LeftOut) {
    if (!sample.data.empty()) out += "  # " + std::to_string(sample.data.size()) + " bytes of data left out\n";
    return;
  }
  for (std::size_t start = 0; start < sample.data.size(); start += kDataBytesPerLine) {
    out += "  data ";
    std::size_t end = std::min(sample.data.size(), start + kDataBytesPerLine);
    for (std::size_t i = start; i < end; ++i) {
      char hex[3];
      // Without the unsigned cast, -128 would be sign-extended to FFFFFF80 and the three-byte
      // buffer would cut it to FF instead of 80.
      std::snprintf(hex, sizeof hex, "%02X", static_cast<std::uint8_t>(sample.data[i]));
      out += hex;
    }
    out += "\n";
  }
}

void DumpOrder(std::string& out, const Module& module) {
  int last = kOrderTableSize;
  while (last > 0 && module.order[last - 1] == 0) --last;
  // Covers the last nonzero entry and the whole song, and at least one entry. With order 0 1 0 and
  // song length 3, `last` is 2 but three entries are written, so no songlength line is needed.
  const int entries = std::min(kOrderTableSize, std::max<int>({last, module.songLength, 1}));
  for (int start = 0; start < entries; start += kOrderEntriesPerLine) {
    out += "order";
    for (int i = start; i < std::min(entries, start + kOrderEntriesPerLine); ++i) out += " " + std::to_string(module.order[i]);
    out += "\n";
  }
  if (entries != module.songLength) out += "songlength " + std::to_string(module.songLength) + "\n";
}

void DumpPattern(std::string& out, const Module& module, int number) {
  out += "pattern " + std::to_string(number) + "\n";
  for (int row = 0; row < kRowsPerPattern; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "  %02d", row);
    out += label;
    for (int channel = 0; channel < module.channels(); ++channel) out += " | " + FormatCell(module.at(number, row, channel));
    out += "\n";
  }
}

}  // namespace

std::string DumpModule(const Module& module, SampleDataInDump data) {
  const FormatInfo& info = InfoOf(module.format);
  std::string out = "# " + std::string(info.name) + ": " + std::to_string(info.channels) + " channels, " +
                    std::to_string(info.sampleCount) + " samples, " + std::to_string(module.patterns.size()) +
                    " patterns, " + std::to_string(module.songLength) + " positions\n";
  out += "title " + Quoted(module.title) + "\n";
  out += "format " + std::string(info.name) + "\n";
  if (NeedsLenient(module)) out += "lenient\n";
  if (module.restartPosition != 0) out += "restart " + std::to_string(module.restartPosition) + "\n";

  // Collects the sample numbers that cells name, so a sample still at its defaults is listed when
  // a pattern uses it. Number 0 gets in too but matches no sample, as numbering starts at 1.
  std::set<int> used;
  for (const Pattern& pattern : module.patterns) {
    for (const Cell& cell : pattern.cells) used.insert(cell.sample);
  }
  for (std::size_t i = 0; i < module.samples.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (LooksDefined(module.samples[i], module.format) || used.count(number)) {
      out += "\n";
      DumpSample(out, number, module.samples[i], module.format, data);
    }
  }
  out += "\n";
  DumpOrder(out, module);
  for (std::size_t p = 0; p < module.patterns.size(); ++p) {
    out += "\n";
    DumpPattern(out, module, static_cast<int>(p));
  }
  return out;
}

}  // namespace modsource
