/*
 * Checks formEncode against a table of known results and then against all 256 byte values,
 * decoding each result with formDecode to get the input back.
 */
#include "platform/system/http_form.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/http_test_server.h"

namespace {

struct Case {
    const char* value;
    const char* encoded;
};

class FormEncodeTest : public ::testing::TestWithParam<Case> {};

TEST_P(FormEncodeTest, EncodesAndDecodesBack) {
    const Case& c = GetParam();
    EXPECT_EQ(stage::formEncode(c.value), c.encoded);
    EXPECT_EQ(formDecode(stage::formEncode(c.value)), c.value);
}

// Letters, digits and "*-._" stay as they are, a space becomes "+", and other bytes become "%"
// with two upper-case hex digits. UTF-8 text is encoded byte by byte: 静 is E9 9D 99, so
// "%E9%9D%99".
INSTANTIATE_TEST_SUITE_P(
    Table, FormEncodeTest,
    ::testing::Values(Case{"", ""}, Case{"com.norvik.velmora", "com.norvik.velmora"},
                      Case{"1767225600", "1767225600"}, Case{"AZaz09*-._", "AZaz09*-._"},
                      Case{"a b", "a+b"}, Case{"+", "%2B"}, Case{"%", "%25"}, Case{"=", "%3D"},
                      Case{"&userid=123", "%26userid%3D123"}, Case{"~!'()", "%7E%21%27%28%29"},
                      Case{"a\nb\r", "a%0Ab%0D"}, Case{"静夜思", "%E9%9D%99%E5%A4%9C%E6%80%9D"},
                      Case{"\x7f\x01", "%7F%01"}, Case{"/?#[]@", "%2F%3F%23%5B%5D%40"}));

// The table's C strings end at a zero byte, so byte 0 is covered only here.
TEST(FormEncode, EveryByteRoundTrips) {
    std::string all;
    // An int, because a char could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        all += char(b);
    }
    std::string encoded = stage::formEncode(all);
    EXPECT_EQ(encoded.find_first_of("&= \n"), std::string::npos);
    // Only the space becomes "+"; no separator of the form survives raw.
    EXPECT_EQ(std::count(encoded.begin(), encoded.end(), '+'), 1);
    EXPECT_EQ(formDecode(encoded), all);
}

}  // namespace
