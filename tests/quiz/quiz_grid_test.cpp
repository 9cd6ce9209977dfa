/*
 * Pins the layout numbers of the quiz board for a poem of four lines with N characters each:
 * columns and rows in percent, cell scale and font size. Five and seven characters are compared
 * with exact tables, while other lengths are held to rules such as even spacing and no overlap.
 * Cells, lines and columns all count from 1, so the expected arrays are read at index minus one.
 */
#include "quiz/quiz_grid.h"

#include <gtest/gtest.h>

#include <vector>

TEST(QuizGridTest, FiveAndSevenCharactersUseTheirTables) {
    struct Case {
        int n;
        std::vector<float> columns;
        float scale, font;
    };
    const Case cases[] = {
        {5, {10, 30, 50, 70, 90}, 0.6f, 60},
        {7, {10, 23.3f, 36.6f, 50, 63.3f, 76.6f, 90}, 0.52f, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        QuizGrid grid(c.n);
        ASSERT_EQ(grid.cellCount(), 4 * c.n);
        for (int p = 1; p <= c.n; ++p) {
            EXPECT_FLOAT_EQ(grid.columnX(p), c.columns[p - 1]) << "column " << p;
        }
        EXPECT_FLOAT_EQ(grid.cellScale(), c.scale);
        EXPECT_FLOAT_EQ(grid.fontSize(), c.font);
        const float cellRows[] = {70, 62, 54, 46}, looseRows[] = {38, 32, 26, 20};
        for (int r = 1; r <= 4; ++r) {
            EXPECT_FLOAT_EQ(grid.cellRowY(r), cellRows[r - 1]);
            EXPECT_FLOAT_EQ(grid.looseRowY(r), looseRows[r - 1]);
        }
    }
}

TEST(QuizGridTest, CellsAreNumberedRowByRow) {
    QuizGrid grid(7);
    struct Case {
        int k, line, position;
    };
    for (Case c : {Case{1, 1, 1}, Case{7, 1, 7}, Case{8, 2, 1}, Case{14, 2, 7}, Case{28, 4, 7}}) {
        EXPECT_EQ(grid.lineOf(c.k), c.line) << c.k;
        EXPECT_EQ(grid.positionOf(c.k), c.position) << c.k;
    }
    EXPECT_FLOAT_EQ(grid.cellX(9), 23.3f);
    EXPECT_FLOAT_EQ(grid.cellY(9), 62);
    EXPECT_FLOAT_EQ(grid.looseY(9), 32);
}

// Any other length keeps every column between 10 % and 90 %, evenly spaced,
// and shrinks cells and characters so neighbours stay apart on a 480-wide
// window (the cell picture is 100 units, a character one em).
TEST(QuizGridTest, OtherLengthsSpreadEvenlyAndShrink) {
    // Both start above the caps of 0.6 and 60, so the first length passes the never-grows
    // comparison.
    float lastScale = 1, lastFont = 100;
    for (int n : {1, 2, 3, 4, 6, 8, 9, 10, 12, 16}) {
        SCOPED_TRACE(n);
        QuizGrid grid(n);
        // A single column has no gap to measure, and n - 1 would divide by zero below.
        if (n == 1) {
            EXPECT_FLOAT_EQ(grid.columnX(1), 50);
        } else {
            EXPECT_FLOAT_EQ(grid.columnX(1), 10);
            EXPECT_FLOAT_EQ(grid.columnX(n), 90);
            const float step = 80.0f / float(n - 1);
            for (int p = 2; p <= n; ++p) {
                EXPECT_NEAR(grid.columnX(p) - grid.columnX(p - 1), step, 1e-4);
            }
            // Percent to pixels: 16 characters give a step of 5.33 and a spacing of 25.6, so the
            // scale must stay under 0.256 and the font under 51.2.
            const float spacing = 480 * step / 100;
            EXPECT_LT(100 * grid.cellScale(), spacing) << "cells overlap";
            EXPECT_LT(grid.fontSize() * 0.5f, spacing) << "characters overlap";
        }
        EXPECT_LE(grid.cellScale(), 0.6f);
        EXPECT_LE(grid.fontSize(), 60);
        EXPECT_GT(grid.cellScale(), 0);
        EXPECT_GT(grid.fontSize(), 0);
        EXPECT_LE(grid.cellScale(), lastScale) << "never grows with N";
        EXPECT_LE(grid.fontSize(), lastFont);
        lastScale = grid.cellScale();
        lastFont = grid.fontSize();
    }
}

TEST(QuizGridTest, NoCharactersGiveNoCells) {
    for (int n : {0, -3}) {
        QuizGrid grid(n);
        EXPECT_EQ(grid.perLine(), 0);
        EXPECT_EQ(grid.cellCount(), 0);
    }
}
