/*
 * Parses a source text and writes the resulting module as bytes, letting the parser's exceptions
 * through.
 */
#include "modsource.h"

namespace modsource {

std::vector<std::uint8_t> BuildModule(std::string_view source, std::string_view nameForMessages,
                                      const ParseOptions& options) {
  return WriteModule(ParseSource(source, std::string(nameForMessages), options).module);
}

}  // namespace modsource
