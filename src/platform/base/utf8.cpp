/*
 * Converts between UTF-8 bytes and code points and cuts text at code point borders. Decoding,
 * counting and prefix() all step through the text with decodeAt(), so they agree on how many code
 * points a damaged text has. popBack() instead walks backwards over the bytes.
 */
#include "platform/base/utf8.h"

namespace stage::utf8 {

// `i` must be below text.size(), as the first byte is read unchecked. The return value is at least
// 1, which is what lets the callers' loops end.
size_t decodeAt(std::string_view text, size_t i, char32_t& out) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        out = c;
        return 1;
    }
    // The second byte's range rules out overlong forms (E0, F0), surrogates
    // (ED) and code points past U+10FFFF (F4); C0, C1 and F5..FF lead nothing.
    size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 3;
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 4;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    }
    out = 0xFFFD;
    if (need == 0) {
        return 1;
    }
    // The mask keeps the lead byte's payload bits. For E4 BD A0 it leaves 4; adding 3D gives 13D,
    // and adding 20 gives U+4F60.
    char32_t cp = c & (0x7F >> need);
    for (size_t k = 1; k < need; ++k) {
        // A malformed sequence stands as one U+FFFD for its longest valid start.
        if (i + k >= text.size() || byte(i + k) < lo || byte(i + k) > hi) {
            return k;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
        // Only the second byte has a narrowed range; later ones may be any continuation byte.
        lo = 0x80;
        hi = 0xBF;
    }
    out = cp;
    return need;
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        i += decodeAt(text, i, c);
        out.push_back(c);
    }
    return out;
}

// The ranges pick the shortest form: U+20AC falls in the third and gives E2 82 AC.
std::string encode(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s.push_back(char(c));
    } else if (c < 0x800) {
        s.push_back(char(0xC0 | (c >> 6)));
        s.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.push_back(char(0xE0 | (c >> 12)));
        s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(char(0x80 | (c & 0x3F)));
    } else {
        s.push_back(char(0xF0 | (c >> 18)));
        s.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(char(0x80 | (c & 0x3F)));
    }
    return s;
}

std::string encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        out += encode(c);
    }
    return out;
}

size_t length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        i += decodeAt(text, i, c);
        ++n;
    }
    return n;
}

std::string prefix(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < text.size(); ++n) {
        char32_t c;
        i += decodeAt(text, i, c);
    }
    // The original bytes are copied, so a malformed sequence counts as one but is kept as it was.
    // A count past the end gives the whole text.
    return std::string(text.substr(0, i));
}

void popBack(std::string& text) {
    if (text.empty()) {
        return;
    }
    size_t i = text.size() - 1;
    // Steps back over continuation bytes to the lead byte; the size test limits one call to
    // removing four bytes.
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 && text.size() - i < 4) {
        --i;
    }
    text.erase(i);
}

bool isWide(char32_t c) {
    // Half-width forms, U+FF61 to U+FFDF, lie between the two FF ranges and give false.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace stage::utf8
