/*
 * Turns a line length into percent positions, a picture scale and a font size for the quiz's two
 * grids. A cell number is split into line and position, which then select the row and the column.
 * Input outside the grid falls back to the middle column or the first row, so the tables are not
 * read out of bounds.
 */
#include "quiz/quiz_grid.h"

#include <algorithm>

namespace {

const float kFiveColumns[] = {10, 30, 50, 70, 90};
const float kSevenColumns[] = {10, 23.3f, 36.6f, 50, 63.3f, 76.6f, 90};
const float kCellRows[] = {70, 62, 54, 46};
const float kLooseRows[] = {38, 32, 26, 20};

// At seven characters the columns are 80 / 6 % apart with scale 0.52 and
// font 50; other lengths keep that ratio of size to spacing.
constexpr float kSevenGaps = 6;
constexpr float kWidestScale = 0.6f, kSevenScale = 0.52f;
constexpr float kWidestFont = 60, kSevenFont = 50;

}  // namespace

QuizGrid::QuizGrid(int perLine) : perLine_(std::max(0, perLine)) {}

int QuizGrid::lineOf(int k) const {
    return perLine_ > 0 ? (k + perLine_ - 1) / perLine_ : 0;
}

int QuizGrid::positionOf(int k) const {
    return k - (lineOf(k) - 1) * perLine_;
}

float QuizGrid::columnX(int position) const {
    if (position < 1 || position > perLine_) {
        return 50;
    }
    if (perLine_ == 5) {
        return kFiveColumns[position - 1];
    }
    if (perLine_ == 7) {
        return kSevenColumns[position - 1];
    }
    if (perLine_ == 1) {
        return 50;
    }
    return 10 + 80 * float(position - 1) / float(perLine_ - 1);
}

float QuizGrid::cellRowY(int line) const {
    return line >= 1 && line <= kRows ? kCellRows[line - 1] : kCellRows[0];
}

float QuizGrid::looseRowY(int line) const {
    return line >= 1 && line <= kRows ? kLooseRows[line - 1] : kLooseRows[0];
}

float QuizGrid::cellScale() const {
    if (perLine_ == 5) {
        return kWidestScale;
    }
    if (perLine_ == 7) {
        return kSevenScale;
    }
    // At least one gap, so lengths 0 and 1 do not divide by zero. Nine characters have 8 gaps and
    // get 0.52 * 6 / 8 = 0.39; four have 3 and would get 1.04, which is capped at 0.6.
    float gaps = float(std::max(1, perLine_ - 1));
    return std::min(kWidestScale, kSevenScale * kSevenGaps / gaps);
}

float QuizGrid::fontSize() const {
    if (perLine_ == 5) {
        return kWidestFont;
    }
    if (perLine_ == 7) {
        return kSevenFont;
    }
    float gaps = float(std::max(1, perLine_ - 1));
    return std::min(kWidestFont, kSevenFont * kSevenGaps / gaps);
}
