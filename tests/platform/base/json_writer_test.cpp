/*
 * Checks the text JsonWriter produces for numbers and strings, above all for input that JSON or
 * UTF-8 can't represent. Number cases go through written(), which uses a fresh writer for each
 * value, and string cases go through the static quote(). Both tests compare against exact output,
 * except for huge numbers, which are parsed back instead.
 */
#include "platform/base/json_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using stage::JsonWriter;

namespace {

std::string written(double d) {
    JsonWriter w;
    w.value(d);
    return w.str();
}

TEST(JsonWriterTest, NumbersAreAlwaysValidJson) {
    struct Case {
        double value;
        std::string json;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The sum 0.1 + 0.025 * 3 can carry a binary rounding error, which must not show in the
    // output. Negative zero loses its sign, and infinities and NaN become null because JSON has no
    // number for them.
    const std::vector<Case> cases = {
        {0, "0"},
        {-0.0, "0"},
        {0.125, "0.125"},
        {0.1 + 0.025 * 3, "0.175"},
        {1767225600, "1767225600"},
        {1e19, "1e+19"},
        {inf, "null"},
        {-inf, "null"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(c.value), c.json) << c.value;
    }
    // Far too large to round to micro-units: written in full precision.
    for (double big : {2e302, -1e300, 1e15, std::numeric_limits<double>::max()}) {
        std::string json = written(big);
        // Reading the text back must give the very same double, so no digits may be lost.
        EXPECT_EQ(std::strtod(json.c_str(), nullptr), big) << json;
        EXPECT_EQ(json.find_first_not_of("0123456789.e+-"), std::string::npos) << json;
    }
}

TEST(JsonWriterTest, TextsAreWellFormedUtf8WithMalformedBytesReplaced) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string json;
    };
    // Replacement goes byte by byte here: the cut-short E5 94 gives two U+FFFD, where
    // stage::utf8::decode is expected to give one for such a prefix.
    const std::vector<Case> cases = {
        {"plain \"q\" \\ \n\t", "\"plain \\\"q\\\" \\\\ \\n\\t\""},
        {"\x01", "\"\\u0001\""},
        {"唐诗 é 😀", "\"唐诗 é 😀\""},
        {"\xff\xfe", "\"" + fffd + fffd + "\""},
        {"a\x80z", "\"a" + fffd + "z\""},
        {"\xC0\xAF", "\"" + fffd + fffd + "\""},                        // overlong '/'
        {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},             // a surrogate
        {"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},  // past U+10FFFF
        {"\xE5\x94", "\"" + fffd + fffd + "\""},                        // cut short
        {"\xE5\x94\x90\xE5", "\"唐" + fffd + "\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonWriter::quote(c.text), c.json) << c.text;
    }
}

}  // namespace
