#pragma once

#include <string>
#include <string_view>

namespace stage {

// A value as application/x-www-form-urlencoded writes it: ASCII letters,
// digits and "*-._" stay, the space becomes "+", every other byte (UTF-8
// included) becomes "%XX" in upper-case hex.
std::string formEncode(std::string_view value);

}  // namespace stage
