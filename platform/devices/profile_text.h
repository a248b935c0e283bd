// The machine profile as a command line writes it.
#pragma once

#include <string>

#include "emu/profile.h"

namespace emu {

// Parses "key=value,key=value" over `profile`: the machine's own keys and
// every device of the device table, each value checked. Returns an empty
// string or the reason the text was refused, naming the key and what it takes.
std::string ApplyProfileText(Profile& profile, const std::string& text);

}  // namespace emu
