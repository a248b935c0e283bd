// Module -> source text in the notation the parser reads, so that a dumped module
// builds back to the same bytes.
#pragma once

#include <string>

#include "module.h"

namespace modsource {

enum class SampleDataInDump { Full, LeftOut };

std::string DumpModule(const Module& module, SampleDataInDump data = SampleDataInDump::Full);

}  // namespace modsource
