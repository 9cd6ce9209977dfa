/*
 * Runs one table of malformed and well-formed byte strings through the three UTF-8 functions
 * decode, length and decodeAt, and requires them to agree. The whole text is decoded first, then
 * its length is compared, and last the text is walked one step at a time. Malformed input is never
 * an error here: it turns into U+FFFD and decoding goes on behind it.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/base/utf8.h"

namespace {
constexpr char32_t R = 0xFFFD;
}

// Each malformed sequence becomes one U+FFFD per maximal subpart: the longest
// start of it that could still have become a well-formed character.
TEST(Utf8DecodeTest, MalformedSequencesBecomeOneReplacementPerMaximalSubpart) {
    struct Case {
        const char* what;
        // Where a letter that is also a hex digit follows an escape, the literal is split in two.
        // Otherwise the compiler would read \xB8A as one escape.
        std::string bytes;
        std::u32string decoded;
    };
    // E0 80 AF gives three replacements: only A0 to BF may follow E0, so 80 doesn't extend it and
    // each byte stands alone. E4 B8 could still have become a character, so its two bytes give
    // one. In Unicode's own example, F1 80 80, E1 80 and C2 are three such starts in a row, hence
    // three replacements before the 'b'.
    const Case cases[] = {
        {"overlong slash, 2 bytes", "\xC0\xAF", {R, R}},
        {"overlong slash, 3 bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong slash, 4 bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"overlong slash, 5 bytes", "\xF8\x80\x80\x80\xAF", {R, R, R, R, R}},
        {"overlong slash, 6 bytes", "\xFC\x80\x80\x80\x80\xAF", {R, R, R, R, R, R}},
        {"overlong newline", "\xC0\x8A", {R, R}},
        {"overlong NUL", "\xC0\x80", {R, R}},
        {"largest overlong, 2 bytes", "\xC1\xBF", {R, R}},
        {"largest overlong, 3 bytes", "\xE0\x9F\xBF", {R, R, R}},
        {"largest overlong, 4 bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"first surrogate", "\xED\xA0\x80", {R, R, R}},
        {"last surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", {R, R, R, R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead byte F5", "\xF5\x80\x80\x80", {R, R, R, R}},
        {"lead byte F7, largest 4-byte form", "\xF7\xBF\xBF\xBF", {R, R, R, R}},
        {"lone continuation bytes", "\x80\xBF", {R, R}},
        {"FE and FF", "\xFE\xFF", {R, R}},
        {"cut short at the end, 3 bytes", "\xE4\xB8", {R}},
        {"cut short at the end, 4 bytes", "\xF0\x9F\x98", {R}},
        {"cut short before ASCII",
         "\xE4\xB8"
         "A",
         {R, U'A'}},
        {"cut short before a lead byte", "\xF1\x80\x80\xE4\xB8\xAD", {R, U'中'}},
        {"typed between letters",
         "A\xC0\xAF"
         "B",
         {U'A', R, R, U'B'}},
        {"Unicode's own example",
         "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {U'a', R, R, R, U'b', R, U'c', R, R, U'd'}},
        // Well-formed at the edges of each range.
        {"U+0080", "\xC2\x80", {0x80}},
        {"U+07FF", "\xDF\xBF", {0x7FF}},
        {"U+0800", "\xE0\xA0\x80", {0x800}},
        {"U+D7FF", "\xED\x9F\xBF", {0xD7FF}},
        {"U+E000", "\xEE\x80\x80", {0xE000}},
        {"U+FFFD itself", "\xEF\xBF\xBD", {R}},
        {"U+10000", "\xF0\x90\x80\x80", {0x10000}},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"Chinese", "床前明月光", U"床前明月光"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stage::utf8::decode(c.bytes), c.decoded);
        // Length counts decoded characters and not bytes, with a replacement counting as one: the
        // cut-short E4 B8 has length 1.
        EXPECT_EQ(stage::utf8::length(c.bytes), c.decoded.size());
        // The lengths handed out cover the text exactly.
        size_t at = 0, steps = 0;
        while (at < c.bytes.size()) {
            char32_t cp = 0;
            size_t n = stage::utf8::decodeAt(c.bytes, at, cp);
            // A step of zero would keep this loop running for ever, so the test has to stop here.
            ASSERT_GE(n, 1u);
            EXPECT_EQ(cp, c.decoded[steps]);
            at += n;
            ++steps;
        }
        EXPECT_EQ(at, c.bytes.size());
    }
}
