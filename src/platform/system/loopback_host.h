#pragma once

#include <string>

namespace stage {

// True for "localhost", a dotted quad in 127.0.0.0/8 and "[::1]" (a URL's host part).
bool isLoopbackHost(std::string host);

}  // namespace stage
