/*
 * Checks the two steps from a times file to a recited line: lineStartsIn picks the start times of
 * one clip out of the file's text, and lineAt turns a clip position into a 0-based line index.
 * Both have a plain answer for nothing found, an empty list and -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/line_times.h"

namespace {

// A tab ends the clip's name and spaces part the times. Starts may be equal but not fall: 1, 1, 3
// is read, while 2, 1 gives no times at all.
const char* const kFile =
    "# clip\tstart of each poem line in seconds\n"
    "game120_shi/shi_010.mp3\t2.500 6.250 10.000\n"
    "game120_shi/shi_01.mp3\t1.000\n"
    "gushici/backwards.mp3\t2.000 1.000\n"
    "gushici/words.mp3\t1.000 two\n"
    "gushici/negative.mp3\t-1.000 2.000\n"
    "gushici/together.mp3\t1.000 1.000 3.000\n";

TEST(LineTimesTest, TheRowOfTheClipIsReadAndAMalformedRowGivesNone) {
    struct Case {
        const char* clip;
        std::vector<float> starts;
    };
    const std::vector<Case> cases = {
        {"game120_shi/shi_010.mp3", {2.5f, 6.25f, 10}},
        {"game120_shi/shi_01.mp3", {1}},  // a name that starts another is not that one
        {"game120_shi/shi_0.mp3", {}},
        {"gushici/backwards.mp3", {}},
        {"gushici/words.mp3", {}},
        {"gushici/negative.mp3", {}},
        {"gushici/together.mp3", {1, 1, 3}},
        {"gushici/missing.mp3", {}},
        {"# clip", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineStartsIn(kFile, c.clip), c.starts) << c.clip;
    }
    EXPECT_TRUE(lineStartsIn("", "game120_shi/shi_010.mp3").empty());
}

TEST(LineTimesTest, TheLineRecitedIsTheLastOneBegun) {
    const std::vector<float> starts = {2.5f, 6.25f, 6.25f, 10};
    struct Case {
        float seconds;
        int line;
    };
    const std::vector<Case> cases = {
        {-1, -1},   {0, -1},   {2.49f, -1},
        {2.5f, 0},  {6.2f, 0}, {6.25f, 2},  // of two lines beginning together, the later
        {9.99f, 2}, {10, 3},   {500, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineAt(starts, c.seconds), c.line) << c.seconds;
    }
    // Without starts no line can have begun, whatever the position.
    EXPECT_EQ(lineAt({}, 3), -1);
}

}  // namespace
