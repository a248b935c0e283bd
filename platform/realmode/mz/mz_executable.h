// The MZ executable of a DOS program: a header with its relocation table in
// front of the load module.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mz {

// Where the linker put the data group, as dos_program.ld writes it.
struct Layout {
  uint32_t groupParagraph;  // paragraphs from the load module's start
  uint32_t entryOffset;     // _start, in the data group
  uint32_t stackTop;        // in the data group
  uint32_t memoryEnd;       // bytes from the load module's start, .bss and stack included
};

struct Executable {
  std::vector<uint8_t> bytes;
  std::string problem;  // empty when `bytes` holds the program
};

// `relocations` are byte offsets of segment words in the load module.
Executable BuildExecutable(std::span<const uint8_t> loadModule,
                           std::span<const uint32_t> relocations, const Layout& layout);

}  // namespace mz
