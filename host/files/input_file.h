// Files the tools and front ends read: regular files only, so that a
// directory, a FIFO without a writer or a device is refused, not waited on.
#pragma once

#include <filesystem>
#include <string>

namespace files {

// Reads all of `path` into `bytes`. Returns "" or what is wrong, in a few
// words ("no such file", "is a directory", "file name too long", ...).
std::string ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace files
