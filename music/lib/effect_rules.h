// What a source may hold without `lenient`: values that mean the same thing in the
// magazine's player and in the trackers. The parser refuses the rest; the dump writes
// `lenient` when a module holds any of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "module.h"

namespace modsource {

// nullopt when the effect is fine; else why it is refused.
std::optional<std::string> EffectProblem(std::uint8_t command, std::uint8_t param, int songLength);

std::optional<std::string> VolumeProblem(int volume);
std::optional<std::string> FinetuneProblem(int finetune);  // -8..15 accepted

// Loop in bytes against a sample of `lengthBytes`.
std::optional<std::string> LoopProblem(int startBytes, int lengthBytes, int sampleBytes);
std::optional<std::string> SampleSizeProblem(int sampleBytes);

// True when the module holds anything that the rules above refuse, or anything else
// that only a lenient source can say (raw periods, a restart outside the song).
bool NeedsLenient(const Module& module);

}  // namespace modsource
