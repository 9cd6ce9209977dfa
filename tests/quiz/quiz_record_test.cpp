/*
 * Plays one quiz to its end with a single deliberate mistake and follows the result into the
 * learning record and back to the poem list. The order matters: the record must be empty before
 * the last cell is filled, and the list is opened only afterwards so its marks reflect the new
 * entry. The result is filed under the matching anthology poem, not under the quiz's own number.
 */
#include <gtest/gtest.h>

#include "quiz/quiz_fixture.h"
#include "record/calendar_day.h"
#include "record/the_record.h"

using namespace stage;

namespace {

using QuizRecordTest = QuizFixture;

// The fixture's quiz poem 3 is its anthology poem 2 (登鹳雀楼, 王之涣).
TEST_F(QuizRecordTest, ASolvedQuizIsRecordedWithItsWrongDropsAndMarksItsCard) {
    openQuiz(3);
    const int cells = quiz()->grid().cellCount();
    // One wrong character on cell 1, then every cell right.
    int wrong = 0;
    // Finds the first loose character that differs from the answer of cell 1, since a fixed index
    // might happen to hold the right one. Zero means none was found.
    for (int k = 1; k <= cells && !wrong; ++k) {
        if (quiz()->choices().at(k) != quiz()->answers().at(1)) {
            wrong = k;
        }
    }
    ASSERT_NE(wrong, 0);
    dropOn(wrong, 1);
    EXPECT_FALSE(theRecord().progress({Collection::Anthology, 2})) << "nothing before the end";
    // Taken out to its empty slot, it frees cell 1 for the right one.
    const Vec2 slot(480 * quiz()->grid().cellX(wrong) / 100,
                    800 * quiz()->grid().looseY(wrong) / 100);
    drag(centre(quiz()->looseCharacter(wrong)), slot);
    ASSERT_EQ(quiz()->wrongIn(1), nullptr);
    fillCells(1, cells);
    ASSERT_TRUE(quiz()->isResultShown());

    auto p = theRecord().progress({Collection::Anthology, 2});
    ASSERT_TRUE(p) << "recorded under the anthology poem of the same title and author";
    EXPECT_TRUE(p->solved);
    EXPECT_EQ(p->learnedIn, Collection::Quiz);
    EXPECT_EQ(p->schedule.dueDay(), calendar_day::today() + 2) << "one wrong drop: Hard, 2 days";
    EXPECT_EQ(theRecord().eventCount(), 1);

    openList(3);
    std::vector<bool> marked;
    for (Node* mark : named("mark_done.png")) {
        Node* card = mark->getParent();
        auto* list = screen<Game401GateSence>()->poemList();
        // The list index counts from 0, so poem 3 is index 2. Every other card carries the mark
        // too, but hidden.
        const ssize_t index = list->getIndex(dynamic_cast<Widget*>(card));
        ASSERT_GE(index, 0);
        EXPECT_EQ(mark->isVisible(), index == 2) << "card " << index + 1;
    }
    // Without this the loop above would pass when no card had a mark at all.
    EXPECT_FALSE(named("mark_done.png").empty());
}

}  // namespace
