/*
 * Reads the admin token from a file, takes the token a client sent out of its Authorization
 * header, and compares the two. Both a bearer token and the password of basic credentials are
 * accepted as the token.
 */
#include "server/admin_token.h"

#include <fstream>
#include <stdexcept>

namespace velmora_server {

namespace {

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Gathers six bits a character and emits a byte once eight are there. "TWE=" loses its padding,
// gives 18 bits, hence the bytes "Ma", and the two bits left over are dropped. A character outside
// the alphabet fails the whole text.
std::optional<std::string> base64Decode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    while (!text.empty() && text.back() == '=') {
        text.remove_suffix(1);
    }
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The word must be given in lower case, as only the header's letters are lowered. A header with
// nothing after the word does not match.
bool startsWithWord(std::string_view header, std::string_view word) {
    if (header.size() <= word.size() || header[word.size()] != ' ') {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(header[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string readAdminToken(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) {
        throw std::runtime_error("cannot read the admin token file " + path);
    }
    std::string token(trimmed(line));
    // The length is taken after trimming, so blanks around the token do not count.
    if (token.size() < 16) {
        throw std::runtime_error("the admin token in " + path + " is shorter than 16 characters");
    }
    return token;
}

bool sameToken(std::string_view expected, std::string_view given) {
    // An empty expected token matches nothing, and the modulo below needs a size above zero.
    if (expected.empty()) {
        return false;
    }
    // The size has to count by itself because the index wraps: "abab" would otherwise equal "ab".
    // The loop has no early exit, so its length depends on the given token and not on where the
    // two differ.
    unsigned char differ = expected.size() == given.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size(); ++i) {
        differ |= static_cast<unsigned char>(given[i] ^ expected[i % expected.size()]);
    }
    return differ == 0;
}

std::optional<std::string> tokenFromAuthorization(std::string_view header) {
    header = trimmed(header);
    if (startsWithWord(header, "bearer")) {
        return std::string(trimmed(header.substr(7)));
    }
    if (startsWithWord(header, "basic")) {
        auto decoded = base64Decode(trimmed(header.substr(6)));
        if (!decoded) {
            return std::nullopt;
        }
        auto colon = decoded->find(':');
        if (colon == std::string::npos) {
            return std::nullopt;
        }
        // Splits at the first colon and ignores the user name, so "me:a:b" gives "a:b".
        return decoded->substr(colon + 1);
    }
    return std::nullopt;
}

}  // namespace velmora_server
