// Runs a host program as a script would, in `folder` (the current one when
// empty), for what DOSBox runs are compared with; `arguments` is shell text,
// redirections included.
#pragma once

#include <filesystem>
#include <string>

#include "dosbox_session.h"

namespace dosbox {

CommandRun RunHost(const std::string& program, const std::string& arguments,
                   const std::filesystem::path& folder = {});

}  // namespace dosbox
