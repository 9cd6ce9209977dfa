/*
 * Checks the board of a game in which the missing characters of a line are picked from a pool of
 * cells: the hints for a level, the filling of the pool, moves between cells and slots, and the
 * limits of the points. boardOf passes in scripted draws, so a test knows what the pool holds. It
 * does not rely on where a character lands, but finds the cell by its text.
 */
#include "timed/game590_board.h"

#include <algorithm>
#include <climits>
#include <set>

#include <gtest/gtest.h>

namespace {

const std::string kLine = "春眠不觉晓";  // five characters of three bytes

// A board on kLine with the hints of `level`, its grid drawn from `drawn` in
// turn and then its last one ever after.
Game590Board boardOf(int level, std::vector<std::string> drawn = {"山", "水", "云"}) {
    Game590Board board;
    board.setLine(kLine);
    board.setHintsOfLevel(level);
    size_t next = 0;
    int turn = 0;
    // The first function stops advancing at the last entry of drawn, so it can be called any
    // number of times; the second gives 0, 7, 14 and so on.
    board.fillPool([&] { return drawn[std::min(next++, drawn.size() - 1)]; }, 105,
                   [&] { return turn++ * 7; });
    return board;
}

TEST(Game590BoardTest, HintsFollowTheLevelModTen) {
    const int expected[10][2] = {{4, 5}, {1, 2}, {1, 3}, {1, 4}, {1, 5},
                                 {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}};
    // 10 and 104 check the wrap-around: 10 % 10 takes row 0 with hints 4 and 5, and 104 % 10 takes
    // row 4 with hints 1 and 5.
    for (int level : {10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 104}) {
        Game590Board board;
        board.setHintsOfLevel(level);
        EXPECT_EQ(board.firstHint(), expected[level % 10][0]) << level;
        EXPECT_EQ(board.secondHint(), expected[level % 10][1]) << level;
    }
}

TEST(Game590BoardTest, ThePoolHoldsTheCharactersToFindAndDrawnOnesNotInTheLine) {
    // Level 3: the hints are 1 and 4 (春, 觉); 眠 is drawn first and must be drawn again.
    Game590Board board = boardOf(3, {"眠", "山"});
    ASSERT_EQ(board.count(), 5);
    ASSERT_EQ(board.pool().size(), 25u);
    std::multiset<std::string> cells;
    for (const auto& [c, character] : board.pool()) {
        EXPECT_FALSE(character.empty()) << "cell " << c;
        cells.insert(character);
    }
    EXPECT_EQ(cells.count("眠"), 1u);  // the line's own, never a drawn one
    EXPECT_EQ(cells.count("不"), 1u);
    EXPECT_EQ(cells.count("晓"), 1u);
    // The two hint cells were left empty and then took any draw.
    EXPECT_EQ(cells.count("春") + cells.count("觉"), 0u);
    // 25 cells less the three characters to find leaves 22. All are 山, because the drawn 眠 belongs
    // to the line and is not accepted.
    EXPECT_EQ(cells.count("山"), 22u);
}

TEST(Game590BoardTest, PlacingFillsTheFirstFreeSlotAndTakingBackFreesTheCell) {
    Game590Board board = boardOf(3);  // hints 1 and 4
    auto cellOf = [&](const std::string& character) {
        for (const auto& [c, text] : board.pool()) {
            if (text == character) {
                return c;
            }
        }
        return 0;
    };
    const int bu = cellOf("不"), mian = cellOf("眠"), xiao = cellOf("晓");
    // cellOf gives 0 for a character it cannot find, so one product checks all three.
    ASSERT_NE(bu * mian * xiao, 0);
    EXPECT_EQ(board.slotText(1), "春");
    EXPECT_EQ(board.slotText(2), "");
    EXPECT_EQ(board.freeSlot(), 2);

    EXPECT_EQ(board.place(bu), 2);
    EXPECT_TRUE(board.cellTaken(bu));
    EXPECT_EQ(board.place(bu), 0) << "a taken cell moves nowhere";
    EXPECT_EQ(board.slotText(2), "不");
    EXPECT_EQ(board.place(mian), 3);
    // Slot 4 already holds the hint 觉, so the next free slot after 3 is 5.
    EXPECT_EQ(board.place(xiao), 5);
    EXPECT_TRUE(board.complete());
    // The line now reads 春不眠觉晓: full, but with slots 2 and 3 the wrong way round.
    EXPECT_FALSE(board.right());
    EXPECT_EQ(board.place(cellOf("山")), 0) << "no slot is free";

    EXPECT_EQ(board.takeBack(1), 0) << "a hint stays";
    EXPECT_EQ(board.takeBack(2), bu);
    EXPECT_EQ(board.takeBack(2), 0) << "an empty slot gives nothing back";
    EXPECT_FALSE(board.cellTaken(bu));
    EXPECT_FALSE(board.complete());
    EXPECT_EQ(board.takeBack(3), mian);
    // Both slots are free again and the lowest is filled first, so placing 眠 before 不 this time
    // gives the right line.
    EXPECT_EQ(board.place(mian), 2);
    EXPECT_EQ(board.place(bu), 3);
    EXPECT_TRUE(board.complete());
    EXPECT_TRUE(board.right());
}

TEST(Game590BoardTest, PointsStayWithinZeroAndIntMax) {
    struct Case {
        int before;
        bool reward;
        int after;
    };
    // A reward adds 10 and help costs 50, so 500 becomes 510 or 450. INT_MAX - 3 has no room for
    // 10 and stops at INT_MAX; 30 cannot pay 50 and stops at 0.
    const Case cases[] = {
        {500, true, 510},         {500, false, 450}, {INT_MAX - 3, true, INT_MAX},
        {INT_MAX, true, INT_MAX}, {30, false, 0},    {0, false, 0},
    };
    for (const Case& c : cases) {
        Game590Board board;
        board.setPoints(c.before);
        c.reward ? board.addReward() : board.payForHelp();
        EXPECT_EQ(board.points(), c.after) << c.before;
    }
}

TEST(Game590BoardTest, ALineWithoutCharactersHasNoSlotToFill) {
    Game590Board board;
    board.setLine("");
    board.fillPool([] { return std::string("山"); }, 105, [] { return 0; });
    EXPECT_EQ(board.count(), 0);
    // Slots are numbered from 1, which leaves 0 to mean that there is none.
    EXPECT_EQ(board.freeSlot(), 0);
    EXPECT_EQ(board.place(1), 0);
}

}  // namespace
