#pragma once

#include <string>
#include <string_view>

namespace stage::utf8 {

// The code point of the sequence at text[i] into `out`, and the sequence's
// byte length. A malformed sequence (overlong, a surrogate, past U+10FFFF,
// cut short or a stray byte) gives U+FFFD and the length of its longest
// start that could still have become well-formed, at least 1.
size_t decodeAt(std::string_view text, size_t i, char32_t& out);
// Code points of a UTF-8 text; each malformed sequence decodes as one U+FFFD.
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
std::string encode(char32_t c);
// Number of code points.
size_t length(std::string_view text);
// The first `count` code points.
std::string prefix(std::string_view text, size_t count);
// Drops the last code point (a backspace).
void popBack(std::string& text);
// East Asian wide and full-width characters.
bool isWide(char32_t c);

}  // namespace stage::utf8
