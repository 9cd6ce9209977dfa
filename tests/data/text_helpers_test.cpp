/*
 * Table tests for the small text, number and clock helpers, with the edge cases spelled out as
 * inputs and expected results. Most helpers are plain functions of their arguments. The clock test
 * is the exception: it replaces the wall clock's source and has to put the system clock back
 * before it ends.
 */
#include "data/text_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/base/wall_clock.h"

namespace {

TEST(TextHelpersTest, Int2strWritesPlainDecimal) {
    struct Case {
        int value;
        const char* expected;
    };
    // INT_MIN is listed because its magnitude, 2147483648, does not fit in an int, so a conversion
    // that first negates the value would overflow.
    const std::vector<Case> cases = {
        {0, "0"},
        {-5, "-5"},
        {7, "7"},
        {120, "120"},
        {-1000, "-1000"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(int2str(c.value), c.expected);
        EXPECT_EQ(changeIntToString(c.value), c.expected);
    }
}

TEST(TextHelpersTest, Str2intReadsLikeStreamExtraction) {
    struct Case {
        std::string text;
        int expected;
    };
    // Leading white space is skipped, then an optional sign and the digits right after it are read
    // up to the first other character. "0x1F" therefore stops after its 0, and "- 15" has no digit
    // next to its sign and gives 0. Values out of range stop at the nearest int limit.
    const std::vector<Case> cases = {
        {"12", 12},
        {" 7a", 7},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"\t\n 42", 42},
        {"-15", -15},
        {"+15", 15},
        {"- 15", 0},
        {"+", 0},
        {"007", 7},
        {"12 34", 12},
        {"3.9", 3},
        {"0x1F", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-99999999999", INT_MIN},
        {"五", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(str2int(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(TextHelpersTest, StringReplaceGoesLeftToRightWithoutRescanning) {
    struct Case {
        std::string text;
        std::string find;
        std::string replacement;
        std::string expected;
    };
    // Four visible characters, backslash, r, backslash, n, and not a real line break.
    const std::string br = "\\r\\n";
    // In "ab-ab" the replacement "abab" contains the search text, so rescanning it would never
    // end. "aaa" with "aa" gives "ba", since a match uses up its characters. An empty search text
    // changes nothing.
    const std::vector<Case> cases = {
        {"no match here", "xy", "z", "no match here"},
        {"ab-ab", "ab", "abab", "abab-abab"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"first" + br + "second" + br, br, "\n\n", "first\n\nsecond\n\n"},
        {br + br, br, "\n", "\n\n"},
        {"remove-me-", "-", "", "removeme"},
        {"床前明月光", "明月", "月", "床前月光"},
        {"", "x", "y", ""},
        {"keep", "", "x", "keep"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        string_replace(text, c.find, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.find << " -> " << c.replacement;
    }
}

TEST(TextHelpersTest, SplitGivesOnePieceMoreThanSeparators) {
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text;
        std::string separators;
        Pieces expected;
    };
    // Each character of the separators counts by itself, so ",;" cuts at either one. Neighbouring
    // separators leave empty pieces: three spaces give four.
    const std::vector<Case> cases = {
        {"", " ", {""}},
        {"a ", " ", {"a", ""}},
        {"chuang qian", " ", {"chuang", "qian"}},
        {"chuang  qian", " ", {"chuang", "", "qian"}},
        {" lead", " ", {"", "lead"}},
        {"a,b;c", ",;", {"a", "b", "c"}},
        {"a b", "", {"a b"}},
        {"míng yuè", " ", {"míng", "yuè"}},
        {"   ", " ", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        Pieces out;
        split(c.text, c.separators, out);
        EXPECT_EQ(out, c.expected) << '"' << c.text << "\" at \"" << c.separators << '"';
    }
    // split() adds to the list it is given and does not clear it, which is why the loop above
    // starts each case with a new one.
    Pieces appended{"kept"};
    split("x y", " ", appended);
    EXPECT_EQ(appended, (Pieces{"kept", "x", "y"}));
}

TEST(TextHelpersTest, GetMillSecondIsWholeSecondsOfTheWallClock) {
    struct Case {
        double clock;
        double expected;
    };
    const std::vector<Case> cases = {
        {1700000000.999999, 1700000000},
        {1700000000.0, 1700000000},
        {0.5, 0},
        {4102444800.25, 4102444800},  // beyond 32-bit seconds
    };
    for (const auto& c : cases) {
        // The source refers to the loop's current case, so it must not be called once the loop is
        // over.
        stage::setWallClockSource([&c] { return c.clock; });
        EXPECT_EQ(DateUtils::getMillSecond(), c.expected) << c.clock;
    }
    stage::setWallClockSource(nullptr);
    // Back on the system clock: some time after this code was written.
    const double now = DateUtils::getMillSecond();
    EXPECT_GT(now, 1.7e9);
    // The cast drops any fraction, so the two sides are equal only for whole seconds.
    EXPECT_EQ(now, static_cast<double>(static_cast<long long>(now)));
}

TEST(TextHelpersTest, FormatIntoTruncatesInsideTheBuffer) {
    // The canary follows the buffer directly, so a write past the eighth byte would change it.
    struct Guarded {
        char buf[8];
        char canary[8];
    };
    struct Case {
        std::string expected;
        std::string (*format)(Guarded&);
    };
    // Eight bytes hold seven characters and the closing NUL, so "bigboom_12.png" is cut to
    // "bigboom" and INT_MIN to "-214748".
    const std::vector<Case> cases = {
        {"n_5.png", [](Guarded& g) { return formatInto(g.buf, "%s%d%s", "n_", 5, ".png"); }},
        {"42", [](Guarded& g) { return formatInto(g.buf, "%d", 42); }},
        {"ab", [](Guarded& g) { return formatInto(g.buf, "%s%s", "a", "b"); }},
        {"100%", [](Guarded& g) { return formatInto(g.buf, "100%%"); }},
        {"bigboom", [](Guarded& g) { return formatInto(g.buf, "%s%d%s", "bigboom_", 12, ".png"); }},
        {"-214748", [](Guarded& g) { return formatInto(g.buf, "%d", INT_MIN); }},
        {"", [](Guarded& g) { return formatInto(g.buf, "%s", ""); }},
    };
    for (const auto& c : cases) {
        Guarded g;
        // Filling both arrays with '#' also exposes a missing NUL, because the buffer holds none
        // beforehand.
        std::memset(&g, '#', sizeof g);
        EXPECT_EQ(c.format(g), c.expected);
        EXPECT_STREQ(g.buf, c.expected.c_str());
        EXPECT_EQ(std::string(g.canary, sizeof g.canary), std::string(8, '#'));
    }

    char line[255];
    EXPECT_EQ(formatInto(line, "%s%s%d%s%s", "共", "找到", 17, "首", "诗"), "共找到17首诗");
}

}  // namespace
