#pragma once

#include <string>

namespace stage {

// True when `url` is an http or https address whose host is this machine's
// loopback: 127.0.0.0/8, ::1 or "localhost". Anything unparsable is false.
bool isLoopbackUrl(const std::string& url);

}  // namespace stage
