#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora_server {

// The number of characters (code points) of well-formed UTF-8, or nothing for
// bytes that are not: overlong forms, surrogates, beyond U+10FFFF, cut short.
std::optional<std::size_t> utf8Length(std::string_view text);

}  // namespace velmora_server
