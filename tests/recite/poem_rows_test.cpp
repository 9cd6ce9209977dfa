/*
 * Pins down how a poem's text and pinyin are cut into pieces, where each piece sits in its row,
 * and how poem ids wrap. The number of pieces selects the set of places, so characters and
 * syllables must yield equal counts to line up. `kTable` serves twice: its entries are checked
 * directly, and `listed` uses it to find the combinations that must give zero, so a new placement
 * belongs in the table first.
 */
#include "recite/poem_rows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recite/game_sence51.h"

namespace {

// `xs` holds one percentage per piece and must have `count` entries; piece k is at `xs[k - 1]`.
struct Placement {
    int row;
    int count;
    std::vector<float> xs;
};

// Title places step evenly around 51.5 up to nine characters, by 10 and then by 9. In rows 3 to 6
// the last step is only 7, for the closing mark: six pieces step by 15 up to 81.5 and end at 88.5.
const std::vector<Placement> kTable = {
    {1, 1, {51.5f}},
    {1, 2, {46.5f, 56.5f}},
    {1, 3, {41.5f, 51.5f, 61.5f}},
    {1, 4, {36.5f, 46.5f, 56.5f, 66.5f}},
    {1, 5, {31.5f, 41.5f, 51.5f, 61.5f, 71.5f}},
    {1, 6, {26.5f, 36.5f, 46.5f, 56.5f, 66.5f, 76.5f}},
    {1, 7, {21.5f, 31.5f, 41.5f, 51.5f, 61.5f, 71.5f, 81.5f}},
    {1, 8, {16.5f, 26.5f, 36.5f, 46.5f, 56.5f, 66.5f, 76.5f, 86.5f}},
    {1, 9, {15.5f, 24.5f, 33.5f, 42.5f, 51.5f, 60.5f, 69.5f, 78.5f, 87.5f}},
    {1, 10, {11, 20, 29, 38, 47, 56, 65, 74, 83, 91}},
    {2, 2, {46.5f, 56.5f}},
    {2, 3, {41.5f, 51.5f, 61.5f}},
    {3, 6, {21.5f, 36.5f, 51.5f, 66.5f, 81.5f, 88.5f}},
    {4, 6, {21.5f, 36.5f, 51.5f, 66.5f, 81.5f, 88.5f}},
    {5, 6, {21.5f, 36.5f, 51.5f, 66.5f, 81.5f, 88.5f}},
    {6, 6, {21.5f, 36.5f, 51.5f, 66.5f, 81.5f, 88.5f}},
    {3, 7, {16.5f, 30.5f, 44.5f, 58.5f, 72.5f, 86.5f, 93.5f}},
    {6, 7, {16.5f, 30.5f, 44.5f, 58.5f, 72.5f, 86.5f, 93.5f}},
    {4, 8, {15.5f, 27.5f, 39.5f, 51.5f, 63.5f, 75.5f, 87.5f, 94.5f}},
    {5, 8, {15.5f, 27.5f, 39.5f, 51.5f, 63.5f, 75.5f, 87.5f, 94.5f}},
};

// Rows 3 to 6 share their places, so they are folded into row 3 on both sides: (5, 7) counts as
// listed through the entries for rows 3 and 6. Row 7 is not folded and matches nothing.
bool listed(int row, int count) {
    for (const auto& p : kTable) {
        int r = p.row >= 3 ? 3 : p.row;
        if (r == (row >= 3 && row <= 6 ? 3 : row) && p.count == count) {
            return true;
        }
    }
    return false;
}

TEST(WidthPercentTest, EveryListedPlaceAndZeroBeyondTheRow) {
    for (const auto& p : kTable) {
        SCOPED_TRACE("row " + std::to_string(p.row) + " count " + std::to_string(p.count));
        for (int k = 1; k <= p.count; ++k) {
            EXPECT_FLOAT_EQ(GameSence51::getWidthPercent(p.row, p.count, k), p.xs[size_t(k - 1)])
                << "index " << k;
        }
        // Indexes run from 1 to the count; the ones just outside, and negative ones, must give
        // exactly 0.
        EXPECT_EQ(GameSence51::getWidthPercent(p.row, p.count, 0), 0);
        EXPECT_EQ(GameSence51::getWidthPercent(p.row, p.count, p.count + 1), 0);
        EXPECT_EQ(GameSence51::getWidthPercent(p.row, p.count, -1), 0);
    }
}

TEST(WidthPercentTest, EveryUnlistedRowAndCountGivesZero) {
    // The ranges go past the listed rows 1 to 6 and counts 1 to 10 at both ends. With a count of
    // -1 the inner loop still runs once, for index 0.
    for (int row = -1; row <= 8; ++row) {
        for (int count = -1; count <= 12; ++count) {
            if (listed(row, count)) {
                continue;
            }
            for (int k = 0; k <= count + 1; ++k) {
                EXPECT_EQ(GameSence51::getWidthPercent(row, count, k), 0)
                    << "row " << row << " count " << count << " index " << k;
            }
        }
    }
    // A line row never takes a title's places, nor the title a line's.
    EXPECT_EQ(GameSence51::getWidthPercent(3, 3, 1), 0);
    EXPECT_EQ(GameSence51::getWidthPercent(1, 11, 1), 0);
    EXPECT_EQ(GameSence51::getWidthPercent(2, 4, 1), 0);
}

TEST(WidthPercentTest, AFiveCharacterLineHasItsCommaCloseBehind) {
    const float expected[] = {21.5f, 36.5f, 51.5f, 66.5f, 81.5f, 88.5f};
    auto pieces = poem_rows::characters("床前明月光，");
    ASSERT_EQ(pieces.size(), 6u);
    // Keys start at 1, so key 6 is the last of the six pieces.
    EXPECT_EQ(pieces[6], "，");
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FLOAT_EQ(GameSence51::getWidthPercent(3, int(pieces.size()), k), expected[k - 1]);
    }
    // The placeholder has to survive as an empty sixth piece. Five pieces would ask for count 5,
    // which line rows do not list, and every syllable would get 0.
    auto syllables = poem_rows::syllables("chuáng qián míng yuè guāng ||");
    ASSERT_EQ(syllables.size(), pieces.size()) << "six pieces, the last one over the comma";
    EXPECT_EQ(syllables[6], "");
}

TEST(WidthPercentTest, ATenCharacterTitleEndsAtNinetyOne) {
    auto pieces = poem_rows::characters("黄鹤楼送孟浩然之广陵");
    ASSERT_EQ(pieces.size(), 10u);
    EXPECT_EQ(GameSence51::getWidthPercent(1, 10, 10), 91);
    EXPECT_EQ(GameSence51::getWidthPercent(1, 10, 9), 83);
}

TEST(PoemRowsTest, CharactersAreThreeBytePiecesWithSpacesDropped) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // A Chinese character takes three bytes in UTF-8. "春晓ab" has eight, so two pieces come out and
    // two bytes are dropped. Spaces must go before the cutting, or one in the middle would shift
    // every later cut.
    const Case cases[] = {
        {"", {}},
        {"静夜思", {"静", "夜", "思"}},
        {"李 白", {"李", "白"}},
        {" 疑是 地上霜。 ", {"疑", "是", "地", "上", "霜", "。"}},
        // A trailing part of fewer than three bytes is not a piece.
        {"春晓ab", {"春", "晓"}},
        {"ab", {}},
    };
    for (const auto& c : cases) {
        auto got = poem_rows::characters(c.text);
        std::vector<std::string> flat;
        // Checks that keys run 1, 2, 3 without gaps and in order, as the places are looked up by
        // them.
        int expectKey = 1;
        for (const auto& [k, v] : got) {
            EXPECT_EQ(k, expectKey++) << c.text;
            flat.push_back(v);
        }
        EXPECT_EQ(flat, c.pieces) << c.text;
    }
}

TEST(PoemRowsTest, SyllablesKeepEmptyPiecesAndDropTheMarkPlaceholder) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // The mark is deleted, not split on: "x||y" becomes "xy", while "jǔ tóu ||" keeps the space
    // before it and so ends in an empty piece. Empty text gives one empty piece, where
    // `characters` gives none.
    const Case cases[] = {
        {"", {""}},
        {"lǐ bái", {"lǐ", "bái"}},
        {"jǔ tóu ||", {"jǔ", "tóu", ""}},
        {"a  b", {"a", "", "b"}},
        {"a ", {"a", ""}},
        {"x||y", {"xy"}},
    };
    for (const auto& c : cases) {
        auto got = poem_rows::syllables(c.text);
        std::vector<std::string> flat;
        int expectKey = 1;
        for (const auto& [k, v] : got) {
            EXPECT_EQ(k, expectKey++) << c.text;
            flat.push_back(v);
        }
        EXPECT_EQ(flat, c.pieces) << c.text;
    }
}

TEST(PoemRowsTest, SplitKeepsEveryPieceBetweenSeparators) {
    std::string text = "a  b ";
    // The vector starts filled to show that split appends and does not clear. Three spaces in the
    // text give four pieces, and an empty separator, below, gives the whole text as one.
    std::vector<std::string> out{"kept"};
    GameSence51::split(text, " ", out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "a", "", "b", ""}));
    std::string none = "abc";
    std::vector<std::string> whole;
    GameSence51::split(none, "", whole);
    EXPECT_EQ(whole, (std::vector<std::string>{"abc"}));
}

TEST(PoemRowsTest, NextAndPreviousWrapAtTheEnds) {
    struct Case {
        int id, count, next, prev;
    };
    // Ids outside the range go to the ends: 46 and 0 of 45 both give 1 next and 45 before. The
    // rows with 60 show that the count passed in, not a fixed 45, decides where wrapping happens.
    const Case cases[] = {{1, 45, 2, 45},  {2, 45, 3, 1},  {44, 45, 45, 43}, {45, 45, 1, 44},
                          {46, 45, 1, 45}, {0, 45, 1, 45}, {45, 60, 46, 44}, {60, 60, 1, 59}};
    // The id is static and shared with the other tests in the process, so it is put back at the
    // end.
    int saved = GameSence51::id;
    for (const auto& c : cases) {
        GameSence51::id = c.id;
        EXPECT_EQ(GameSence51::getNextId(c.count), c.next) << c.id << " of " << c.count;
        EXPECT_EQ(GameSence51::getPrevId(c.count), c.prev) << c.id << " of " << c.count;
    }
    GameSence51::id = saved;
}

}  // namespace
