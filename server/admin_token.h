#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora_server {

// The admin page's token: the first line of the file, without surrounding
// blanks. Throws std::runtime_error (one line, without the file's content)
// when the file cannot be read or the token is shorter than 16 characters.
std::string readAdminToken(const std::string& path);

// Whether `given` is the token, in a time that depends only on the length of
// `given`, so that timing tells nothing of how much of a guess was right.
bool sameToken(std::string_view expected, std::string_view given);

// The token an Authorization header carries: "Bearer TOKEN", or "Basic" with
// any user name and the token as the password (what a browser's login asks).
std::optional<std::string> tokenFromAuthorization(std::string_view header);

}  // namespace velmora_server
