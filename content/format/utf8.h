/*
 * Declares the conversion from UTF-32 text to UTF-8 bytes.
 */
#pragma once

#include <string>
#include <string_view>

namespace content {

std::string ToUtf8(std::u32string_view text);

}  // namespace content
