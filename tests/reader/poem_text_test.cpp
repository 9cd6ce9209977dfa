/*
 * Pins down three text helpers at the values where their results change: the shortened title in a
 * list, the font size and wrapping of the reader's title, and the line with position and length.
 * The first two measure a title in UTF-8 bytes, where a Chinese character of these samples takes
 * three.
 */
#include "reader/poem_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PoemTextTest, ListTitlesAreCutAtACharacterBoundary) {
    struct Case {
        std::string title, shown;
    };
    // Up to 24 bytes stay whole; beyond that the whole characters within the first 24 are kept and
    // ".." is added on top. For "a一二三四五六七八" that is 1 + 7 * 3 = 22 bytes, since the eighth
    // character would end at byte 25.
    const std::vector<Case> cases = {
        {"", ""},
        {"静夜思", "静夜思"},
        {"一二三四五六七八", "一二三四五六七八"},     // 24 bytes: whole
        {"一二三四五六七八a", "一二三四五六七八.."},  // 25 bytes
        {"一二三四五六七八九十", "一二三四五六七八.."},
        {"a一二三四五六七八", "a一二三四五六七.."},  // byte 24 is inside 八
        {"ab一二三四五六七八", "ab一二三四五六七.."},
        {"一二三四五六七·八九", "一二三四五六七·.."},  // "·" is two bytes: 23 bytes kept
        {"一二三四五六·七八九", "一二三四五六·七.."},  // 20 + 3 = 23 bytes kept
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(shortenListTitle(c.title), c.shown);
    }
}

TEST(PoemTextTest, ReaderTitleSizeFollowsByteLength) {
    struct Case {
        size_t bytes;
        float size;
        bool wraps;
    };
    // Each pair of rows straddles a limit: 12, 27 and 48 are the last lengths at 90, 70 and 50
    // points. Wrapping begins together with the smallest size.
    const std::vector<Case> cases = {
        {0, 90, false},  {12, 90, false}, {13, 70, false}, {27, 70, false},
        {28, 50, false}, {48, 50, false}, {49, 40, true},  {120, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string title(c.bytes, 'x');
        EXPECT_EQ(readerTitleFontSize(title), c.size);
        EXPECT_EQ(readerTitleWraps(title), c.wraps);
    }
}

TEST(PoemTextTest, TimeLineTruncatesSecondsAndDropsHours) {
    struct Case {
        float current, total;
        const char* line;
    };
    // Minutes are taken within the hour: 3725 s is 1 h 2 min 5 s and shows as 02:05. A negative
    // length shows as zero.
    const std::vector<Case> cases = {
        {0, 75.9f, "00:00 / 01:15"},  {65, 220, "01:05 / 03:40"}, {75.4f, 200, "01:15 / 03:20"},
        {9.99f, 10, "00:09 / 00:10"}, {0, 3725, "00:00 / 02:05"}, {599, 600, "09:59 / 10:00"},
        {0, -1, "00:00 / 00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeLine(c.current, c.total), c.line);
    }
}

}  // namespace
