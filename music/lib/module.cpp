/*
 * Answers questions about the six module forms. Names, signatures, channel and sample counts come
 * from one constant table, while the two loop helpers branch on the 15-sample form.
 */
#include "module.h"

#include <algorithm>

namespace modsource {

namespace {
constexpr std::array<FormatInfo, 6> kFormats = {{
    {ModuleFormat::MK, "M.K.", "M.K.", 4, 31},
    {ModuleFormat::FLT4, "FLT4", "FLT4", 4, 31},
    {ModuleFormat::SixChn, "6CHN", "6CHN", 6, 31},
    {ModuleFormat::EightChn, "8CHN", "8CHN", 8, 31},
    {ModuleFormat::Octa, "OCTA", "OCTA", 8, 31},
    {ModuleFormat::FifteenSample, "15", "", 4, 15},
}};
}  // namespace

const std::array<FormatInfo, 6>& AllFormats() { return kFormats; }

// The search result is dereferenced without a test for the end, so each ModuleFormat value must
// keep its row in kFormats.
const FormatInfo& InfoOf(ModuleFormat format) {
  return *std::find_if(kFormats.begin(), kFormats.end(),
                       [format](const FormatInfo& info) { return info.format == format; });
}

const FormatInfo* FormatByName(std::string_view name) {
  for (const FormatInfo& info : kFormats) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Scans all 128 entries, also those past the song length: a largest entry of 5 means six patterns,
// and an all-zero table means one.
int PatternCountFor(const std::array<std::uint8_t, kOrderTableSize>& order) {
  return *std::max_element(order.begin(), order.end()) + 1;
}

std::uint16_t NoLoopLength(ModuleFormat format) {
  // The trackers' convention for "no loop" in the 31-sample forms is one word.
  return format == ModuleFormat::FifteenSample ? 0 : 1;
}

int LoopUnitBytes(ModuleFormat format) { return format == ModuleFormat::FifteenSample ? 1 : 2; }

}  // namespace modsource
