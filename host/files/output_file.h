// Files the tools and front ends write: never left half-written.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace files {

// `write` fills a temporary file beside `path`, which then replaces `path`; on
// any failure the temporary is removed and `path` is untouched. Returns "" or
// what went wrong.
std::string WriteAtomically(const std::filesystem::path& path,
                            const std::function<bool(const std::filesystem::path& temporary)>& write);
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// A path as a make rule in a depfile needs it.
std::string EscapeForDepfile(const std::string& path);

}  // namespace files
