/*
 * Plays level 35 to a win or a loss and checks what the record keeps. Event counts are compared
 * with the count taken just before play, so earlier events do not matter.
 */
#include <gtest/gtest.h>

#include "record/the_record.h"
#include "timed/timed_fixture.h"

namespace {

using TimedRecordTest = TimedFixture;

// Every win is recorded by its level, a level won before too; a loss is not.
TEST_F(TimedRecordTest, AWonLevelIsRecordedByLevelALostOneIsNot) {
    struct Case {
        int finished;
        bool win;
    };
    // With 34 finished, level 35 is won for the first time; with 50 it was won before.
    for (const Case& c : {Case{34, true}, Case{50, true}, Case{34, false}}) {
        SCOPED_TRACE(::testing::Message() << "finished " << c.finished << ", win " << c.win);
        openLevel(35, c.finished);
        const PoemRef poem = recordPoemOfGame(Collection::Timed, 35);
        const int before = theRecord().eventCount();
        if (c.win) {
            placeAll({"危", "百", "尺"});
        }
        // A loss places nothing and waits for the level to end by itself, hence the far longer
        // limit.
        ASSERT_TRUE(runUntil([&] { return game()->isEnded(); }, c.win ? 5 : 310));
        EXPECT_EQ(theRecord().eventCount(), before + (c.win ? 1 : 0));
        if (c.win) {
            EXPECT_TRUE(theRecord().wonLevels().count(35));
            auto p = theRecord().progress(poem);
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->won);
        }
    }
}

}  // namespace
