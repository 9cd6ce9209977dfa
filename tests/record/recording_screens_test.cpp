/*
 * Drives the reader and trainer screens through taps and virtual waiting, then checks what reached
 * the shared record. Each test starts the app, opens a screen by its route and acts on it, so the
 * order start, open, act matters. Favourites are checked in the button's picture and in the
 * record; recitations are checked in the poem's stored progress.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/navigator.h"
#include "driver/node_query.h"
#include "platform/ui/button.h"
#include "recite/game_sence51.h"
#include "record/the_record.h"
#include "support/app_fixture.h"

using namespace stage;

namespace {

class RecordingScreensTest : public AppFixture {
  protected:
    // Right after a start the loading screen is still up, so the menu is awaited before the scene
    // is replaced. A second call in the same run skips that wait.
    void open(Route route, int arg, const std::string& name) {
        if (session().screenName() == "LoadingSence") {
            ASSERT_TRUE(waitForScreen("MenuSence"));
        }
        director().replaceScene(sceneFor(route, arg, true), TransitionKind::Fade, 1.0f);
        session().frame();
        ASSERT_TRUE(waitForScreen(name));
    }
    // The prefix matches both the off and the on picture, so the button is found in either state.
    // It belongs to the running scene, so look it up again after a scene change instead of keeping
    // the pointer.
    Button* favourite() {
        Button* found = nullptr;
        node_query::forEach(director().getRunningScene(), [&](Node& n) {
            auto* b = dynamic_cast<Button*>(&n);
            if (b && b->normalPicture().rfind("btn_favourite", 0) == 0) {
                found = b;
            }
        });
        return found;
    }
};

// The toggle on both readers and the trainer: off, on by a tap, on after a
// restart, off again.
TEST_F(RecordingScreensTest, TheFavouriteToggleSurvivesARestart) {
    struct Case {
        Route route;
        int arg;
        const char* screen;
        PoemRef poem;
    };
    const Case cases[] = {
        {Route::Game120Detail, 3, "Game120DetailSence", {Collection::Anthology, 3}},
        {Route::Game630Detail, 1, "Game630DetailSence", {Collection::Ancient, 1}},
        {Route::GameSence51, 2, "GameSence51", {Collection::Trainer, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        start();
        // The trainer is opened by game number, so its poem is looked up; the readers use the one
        // in the table.
        const PoemRef poem =
            c.route == Route::GameSence51 ? recordPoemOfGame(Collection::Trainer, c.arg) : c.poem;
        open(c.route, c.arg, c.screen);
        ASSERT_NE(favourite(), nullptr);
        EXPECT_EQ(favourite()->normalPicture(), "btn_favourite.png");
        ASSERT_TRUE(session().tapNode("btn_favourite.png"));
        EXPECT_EQ(favourite()->normalPicture(), "btn_favourite_on.png");
        EXPECT_TRUE(theRecord().isFavourite(poem));

        // The screen is built anew after this restart, so the lit button must come from what was
        // stored.
        start();
        open(c.route, c.arg, c.screen);
        EXPECT_EQ(favourite()->normalPicture(), "btn_favourite_on.png");
        ASSERT_TRUE(session().tapNode("btn_favourite_on.png"));
        EXPECT_FALSE(theRecord().isFavourite(poem));
    }
}

TEST_F(RecordingScreensTest, AReaderRecordsARecitationHeardToTheEnd) {
    start();
    open(Route::Game120Detail, 1, "Game120DetailSence");
    EXPECT_FALSE(theRecord().progress({Collection::Anthology, 1}));
    session().wait(30);
    auto p = theRecord().progress({Collection::Anthology, 1});
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->heard);
    EXPECT_EQ(p->learnedIn, Collection::Anthology);
}

TEST_F(RecordingScreensTest, TheTrainerRecordsRecitedOnceEveryRowPlayedAndHeardAfterAutoPlay) {
    start();
    open(Route::GameSence51, 1, "GameSence51");
    const PoemRef poem = recordPoemOfGame(Collection::Trainer, 1);
    for (int row = 1; row <= 5; ++row) {
        // Rows lie 10 apart going down: row 1 is tapped at 82, row 5 at 42, and the sixth below at
        // 32.
        session().tap(51.5f, 82 - 10 * float(row - 1));
        session().wait(5);
    }
    EXPECT_FALSE(theRecord().progress(poem)) << "five rows are not the poem";
    session().tap(51.5f, 32);
    session().wait(5);
    auto p = theRecord().progress(poem);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->recited);
    EXPECT_FALSE(p->heard);
    EXPECT_EQ(theRecord().eventCount(), 1);

    // Auto-play needs a freshly opened screen, so that heard is earned apart from the rows tapped
    // before.
    open(Route::GameSence51, 1, "GameSence51");
    ASSERT_TRUE(session().tapNode("game51_btn_start.png"));
    session().wait(60);
    p = theRecord().progress(poem);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->heard) << "auto-play played the last row to its end";
}

}  // namespace
