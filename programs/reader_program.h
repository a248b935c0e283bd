#pragma once

#include <string>

#include "common/program.h"
#include "content_image.h"

namespace reader_host {

// A reader build as the host starts it: the content image after the program
// segment prefix, the build's entry and its sound devices.
inline host::Program ReaderProgram(std::string name, std::string usage, uint8_t (*entry)(),
                                   decltype(host::Program::installDevices) installDevices) {
  host::Program program;
  program.name = std::move(name);
  program.usage = std::move(usage);
  program.entry = entry;
  program.image = {content::ContentImage, content::ContentImageSize};
  program.relocations = {content::ContentRelocations, content::ContentRelocationCount};
  program.installDevices = std::move(installDevices);
  program.frontEnds = host::GraphicsFrontEnds();
  return program;
}

}  // namespace reader_host
