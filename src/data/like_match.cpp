#include "data/like_match.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace like_match {

namespace {

enum Outcome { kMatch, kNoMatch, kNoWildcardMatch };

// The first-byte values SQLite starts a multi-byte character with.
constexpr uint8_t kLeadValue[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};

// One character as SQLite reads it: a lead byte takes every continuation byte
// that follows, and what is not a proper character becomes U+FFFD.
uint32_t readChar(const unsigned char*& z) {
    uint32_t c = *z++;
    if (c >= 0xc0) {
        c = kLeadValue[c - 0xc0];
        while ((*z & 0xc0) == 0x80) {
            c = (c << 6) + (0x3f & *z++);
        }
        if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) {
            c = 0xFFFD;
        }
    }
    return c;
}

uint32_t lower(uint32_t c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

uint32_t upper(uint32_t c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

Outcome compare(const unsigned char* pattern, const unsigned char* text) {
    uint32_t c;
    while ((c = readChar(pattern)) != 0) {
        if (c == '%') {
            // Runs of "%" and "_" collapse; each "_" still takes one character.
            while ((c = readChar(pattern)) == '%' || c == '_') {
                if (c == '_' && readChar(text) == 0) {
                    return kNoWildcardMatch;
                }
            }
            if (c == 0) {
                return kMatch;
            }
            if (c < 0x80) {
                const char stop[3] = {char(upper(c)), char(lower(c)), 0};
                while (true) {
                    text += std::strcspn(reinterpret_cast<const char*>(text), stop);
                    if (text[0] == 0) {
                        break;
                    }
                    ++text;
                    Outcome rest = compare(pattern, text);
                    if (rest != kNoMatch) {
                        return rest;
                    }
                }
            } else {
                uint32_t c2;
                while ((c2 = readChar(text)) != 0) {
                    if (c2 != c) {
                        continue;
                    }
                    Outcome rest = compare(pattern, text);
                    if (rest != kNoMatch) {
                        return rest;
                    }
                }
            }
            return kNoWildcardMatch;
        }
        uint32_t c2 = readChar(text);
        if (c == c2) {
            continue;
        }
        if (c < 0x80 && c2 < 0x80 && lower(c) == lower(c2)) {
            continue;
        }
        if (c == '_' && c2 != 0) {
            continue;
        }
        return kNoMatch;
    }
    return *text == 0 ? kMatch : kNoMatch;
}

// Whether `s` is UTF-8 that SQLite reads back character for character: no
// overlong forms, no surrogates, nothing above U+10FFFF, neither U+FFFE nor
// U+FFFF. One byte at a time.
bool wellFormedSlow(const unsigned char* s, size_t n) {
    size_t i = 0;
    auto cont = [&](size_t k) { return i + k < n && (s[i + k] & 0xc0) == 0x80; };
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
        } else if (b >= 0xc2 && b <= 0xdf && cont(1)) {
            i += 2;
        } else if (b >= 0xe0 && b <= 0xef && cont(1) && cont(2) &&
                   !(b == 0xe0 && s[i + 1] < 0xa0) && !(b == 0xed && s[i + 1] >= 0xa0) &&
                   !(b == 0xef && s[i + 1] == 0xbf && s[i + 2] >= 0xbe)) {
            i += 3;
        } else if (b >= 0xf0 && b <= 0xf4 && cont(1) && cont(2) && cont(3) &&
                   !(b == 0xf0 && s[i + 1] < 0x90) && !(b == 0xf4 && s[i + 1] >= 0x90)) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// The bytes whose validity depends on their neighbours' values (E0, ED, EF
// BF, the four-byte leads, C0, C1) are rare in poems and go to the byte-wise
// check; for the rest it is enough that every continuation byte sits where a
// lead byte before it asks for one.
#if defined(__SSE2__)
bool wellFormed(std::string_view view) {
    const auto* s = reinterpret_cast<const unsigned char*>(view.data());
    const size_t n = view.size();
    auto set = [](int v) { return _mm_set1_epi8(char(v)); };
    const __m128i zero = _mm_setzero_si128();
    // Signed bytes: continuations are -128..-65, leads from C0 / E0 / F0 on
    // are -64.. / -32.. / -16..-1.
    auto atLeast = [&](__m128i v, int lead) {
        return _mm_and_si128(_mm_cmpgt_epi8(v, set(lead - 257)), _mm_cmplt_epi8(v, zero));
    };
    __m128i mismatch = zero, rare = zero;
    for (size_t i = 0; i < n; i += 16) {
        __m128i v, v1, v2, v3;
        if (i >= 3 && i + 16 <= n) {
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 1));
            v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 2));
            v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 3));
        } else {
            // The text's edges, with zero (plain ASCII) before and after.
            unsigned char buffer[19] = {};
            size_t from = i >= 3 ? i - 3 : 0;
            size_t to = std::min(n, i + 16);
            std::memcpy(buffer + (from + 3 - i), s + from, to - from);
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + 3));
            v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + 2));
            v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + 1));
            v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer));
        }
        __m128i cont = _mm_cmplt_epi8(v, set(-64));
        __m128i expected =
            _mm_or_si128(_mm_or_si128(atLeast(v1, 0xc0), atLeast(v2, 0xe0)), atLeast(v3, 0xf0));
        mismatch = _mm_or_si128(mismatch, _mm_xor_si128(cont, expected));
        __m128i odd =
            _mm_or_si128(_mm_or_si128(atLeast(v, 0xf0), _mm_cmpeq_epi8(v, set(0xe0))),
                         _mm_or_si128(_mm_cmpeq_epi8(v, set(0xed)),
                                      _mm_cmpeq_epi8(_mm_and_si128(v, set(0xfe)), set(0xc0))));
        odd = _mm_or_si128(
            odd, _mm_and_si128(_mm_cmpeq_epi8(v1, set(0xef)), _mm_cmpeq_epi8(v, set(0xbf))));
        rare = _mm_or_si128(rare, odd);
    }
    // A lead at the very end asks for continuations after the text.
    if (_mm_movemask_epi8(mismatch) != 0 || (n >= 1 && s[n - 1] >= 0xc0) ||
        (n >= 2 && s[n - 2] >= 0xe0) || (n >= 3 && s[n - 3] >= 0xf0)) {
        return false;
    }
    return _mm_movemask_epi8(rare) != 0 ? wellFormedSlow(s, n) : true;
}
#else
bool wellFormed(std::string_view view) {
    return wellFormedSlow(reinterpret_cast<const unsigned char*>(view.data()), view.size());
}
#endif

// Byte search by the needle's last byte: in Chinese text the first byte of a
// character is shared by thousands of characters, the last by few.
bool contains(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size()) {
        return false;
    }
    const char last = needle.back();
    const size_t head = needle.size() - 1;
    const char* p = text.data() + head;
    const char* end = text.data() + text.size();
    while (p < end) {
        const auto* hit = static_cast<const char*>(std::memchr(p, last, size_t(end - p)));
        if (!hit) {
            return false;
        }
        if (std::memcmp(hit - head, needle.data(), head) == 0) {
            return true;
        }
        p = hit + 1;
    }
    return false;
}

std::string_view untilNul(std::string_view s) {
    size_t nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

// The search screen's patterns are "%" + typed text + "%". When the typed
// text holds no wildcard and no ASCII letter, and both texts are well-formed
// UTF-8, LIKE is a plain byte search.
bool isPlainContains(std::string_view pattern) {
    if (pattern.size() < 3 || pattern.front() != '%' || pattern.back() != '%') {
        return false;
    }
    std::string_view inner = pattern.substr(1, pattern.size() - 2);
    for (char ch : inner) {
        if (ch == '%' || ch == '_' || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
            return false;
        }
    }
    return wellFormed(inner);
}

void likeFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    // like(pattern, text), read in the order SQLite reads them.
    const auto* pattern = sqlite3_value_text(argv[0]);
    const auto* text = sqlite3_value_text(argv[1]);
    int patternBytes = sqlite3_value_bytes(argv[0]);
    if (patternBytes >
        sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    if (!pattern || !text) {
        return;  // NULL
    }
    std::string_view p(reinterpret_cast<const char*>(pattern), size_t(patternBytes));
    std::string_view t(reinterpret_cast<const char*>(text), size_t(sqlite3_value_bytes(argv[1])));
    sqlite3_result_int(context, matches(p, t) ? 1 : 0);
}

}  // namespace

bool matches(std::string_view pattern, std::string_view text) {
    pattern = untilNul(pattern);
    text = untilNul(text);
    if (isPlainContains(pattern) && wellFormed(text)) {
        return contains(text, pattern.substr(1, pattern.size() - 2));
    }
    // compare() reads up to the NUL, which both views end before.
    return compare(reinterpret_cast<const unsigned char*>(pattern.data()),
                   reinterpret_cast<const unsigned char*>(text.data())) == kMatch;
}

bool install(sqlite3* db) {
    return sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      likeFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace like_match
