// The module builder as a library: a source text in, the module file's bytes out.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "module.h"
#include "module_dump.h"
#include "module_reader.h"
#include "module_writer.h"
#include "song_length.h"
#include "source_error.h"
#include "source_parser.h"

namespace modsource {

// Throws SourceError ("name:line[:column]: message") for a source it refuses.
std::vector<std::uint8_t> BuildModule(std::string_view source, std::string_view nameForMessages,
                                      const ParseOptions& options = {});

}  // namespace modsource
