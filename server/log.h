#pragma once

#include <string_view>

namespace velmora_server {

// One line on stderr, prefixed with the program's name. Safe from any thread.
// Callers never pass a comment's text, a user id or the admin token.
void logLine(std::string_view line);

}  // namespace velmora_server
