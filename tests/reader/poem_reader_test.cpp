/*
 * Runs the same checks on the anthology and the ancient reader, with their differences held in a
 * table of pictures, keys, places and font sizes. The tests cover how the bar is laid out, what
 * the step buttons do when the stored search finds no row, and when a touch plays the button
 * effect. Each opens a reader by replacing the running scene, then taps pictures by name and reads
 * the scene, the settings and the audio log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ancient/ancient_fixture.h"
#include "app/game_util.h"
#include "reader/poem_reader_sence.h"
#include "reader/progress_slider.h"

namespace {

// A bar element: picture suffix ("" for the slider), place in % of the
// window, scale factors.
struct Place {
    // Joined to the reader's prefix to give the picture's name: "game120_" and
    // "detail_btn_back.png" make "game120_detail_btn_back.png".
    const char* suffix;
    float x, y, scaleX, scaleY;
};

// The two readers side by side: the bar and the walk through the stored
// search are one code, placed and keyed by collection.
struct Reader {
    const char* screen;
    // A plain function pointer, so the scene is built when a test calls it and not when the table
    // is.
    std::shared_ptr<stage::Scene> (*open)(int poem);
    const char* prefix;
    const char* verseKey;
    const char* positionKey;
    const char* search;
    float timeFontSize;
    Place time;
    // In the order the reader adds them.
    std::vector<Place> bar;
};

// The order of each bar list is itself tested: the anthology adds back, previous, pause, next, the
// ancient reader pause, back, previous, next. Sorting the rows for neatness would break the layout
// test.
const std::vector<Reader> kReaders = {
    {"Game120DetailSence",
     Game120DetailSence::createScene,
     "game120_",
     "game120_user_contentname",
     "game120_user_selectitem",
     "Game120SearchSence",
     28,
     {"", 74, 6.3f, 0.5f, 0.5f},
     {{"", 80, 3.8f, 1, 1},
      {"detail_btn_back.png", 8, 4.2f, 0.75f, 0.75f},
      {"detail_btn_prev.png", 23, 4.2f, 0.75f, 0.75f},
      {"detail_btn_pause.png", 38, 4.2f, 0.75f, 0.75f},
      {"detail_btn_next.png", 53, 4.2f, 0.75f, 0.75f},
      {"detail_btn_set.png", 94.5f, 6.7f, 0.23f, 0.2f}}},
    {"Game630DetailSence",
     Game630DetailSence::createScene,
     "game630_",
     "game630_userInput_shiju",
     "game630_userSelectItemIndex",
     "Game630SearchSence",
     30,
     {"", 73, 13.5f, 0.5f, 0.5f},
     {{"", 49, 11, 1.3f, 1},
      {"detail_btn_pause.png", 59, 6, 0.8f, 0.8f},
      {"detail_btn_back.png", 19, 6, 0.8f, 0.8f},
      {"detail_btn_prev.png", 39, 6, 0.8f, 0.8f},
      {"detail_btn_next.png", 79, 6, 0.8f, 0.8f},
      {"detail_btn_set.png", 91, 11, 0.125f, 0.125f}}},
};

class PoemReaderTest : public AncientFixture {
  protected:
    void openReader(const Reader& r, int poem) {
        platform().director().replaceScene(r.open(poem));
        session().frame();
        ASSERT_TRUE(waitForScreen(r.screen));
    }
    std::string picture(const Reader& r, const char* suffix) {
        return std::string(r.prefix) + suffix;
    }
    // The position of `node` among the reader's children, as it is drawn.
    size_t drawIndex(const stage::Node* node) {
        // A node that is not among the children gives the number of children as its index, since
        // find_if then returns the end.
        auto& children = screen<PoemReaderSence>()->getChildren();
        auto found = std::find_if(children.begin(), children.end(),
                                  [node](const auto& c) { return c.get() == node; });
        return size_t(found - children.begin());
    }
    // Place and scale on a 720 x 1600 window: 1.5 across, 2 up.
    void expectPlaced(const stage::Node* node, const Place& p) {
        // Stops a null node from being read below, but returns from this helper alone; callers
        // that go on to use the node need a check of their own. As an example, the anthology's
        // back button at 8, 4.2 with scale 0.75 is expected at 57.6, 67.2 with scales 1.125 and
        // 1.5.
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->getPosition().x, 720 * p.x / 100, 0.01);
        EXPECT_NEAR(node->getPosition().y, 1600 * p.y / 100, 0.01);
        EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f * p.scaleX);
        EXPECT_FLOAT_EQ(node->getScaleY(), 2 * p.scaleY);
    }
};

TEST_F(PoemReaderTest, TheBarIsPlacedAndAddedAsEachCollectionHasIt) {
    // The window is not in the proportions of the layout: the two scale factors differ, so mixing
    // up width and height would show.
    start(fixtureDir(), kEpoch, 720, 1600);
    ASSERT_TRUE(waitForScreen("MenuSence"));
    for (const Reader& r : kReaders) {
        SCOPED_TRACE(r.screen);
        openReader(r, 1);
        session().wait(0.3);
        std::vector<size_t> order;
        for (const Place& p : r.bar) {
            SCOPED_TRACE(p.suffix);
            // An empty suffix has the terminating zero as its first character, which selects the
            // slider; it is found by type, as it has no picture name in the table.
            const stage::Node* node = *p.suffix ? session().findTouchableNode(picture(r, p.suffix))
                                                : firstOf<ProgressSlider>();
            expectPlaced(node, p);
            if (node) {
                // With the same z-order on all of them, the order among the children is the order
                // in which they were added, which the sorted check after the loop relies on.
                EXPECT_EQ(node->getLocalZOrder(), 0);
                order.push_back(drawIndex(node));
            }
        }
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        // The time is the label with the " / " between position and length, looked up by that text
        // because it has no picture either.
        stage::Label* time = labelContaining(" / ");
        expectPlaced(time, r.time);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->getFontSize(), r.timeFontSize);
        EXPECT_EQ(time->getFontName(), "Arial");
        EXPECT_EQ(time->getColor(), stage::Color3B::black());
    }
}

// The clip stops before the stored search is run again; with no row to go
// to, the reader stays with its bar locked, and only the back key leaves.
TEST_F(PoemReaderTest, WithNoRowToStepToTheClipIsStoppedAndTheBarStaysLocked) {
    for (const Reader& r : kReaders) {
        for (const char* button : {"detail_btn_next.png", "detail_btn_prev.png"}) {
            SCOPED_TRACE(std::string(r.screen) + " " + button);
            startToMenu();
            // A verse that no poem contains leaves the stored search without rows. The position is
            // set to 2 so that the check further down can tell an untouched value from one that
            // was stepped.
            settings().setStringForKey(r.verseKey, "无此诗句");
            settings().setIntegerForKey(r.positionKey, 2);
            openReader(r, 1);
            auto* shown = screen<PoemReaderSence>();
            // Opening the reader has already started the clip once; the count of 2 further down is
            // this play and the one after the stop.
            ASSERT_EQ(clipPlays().size(), 1u);
            ASSERT_TRUE(session().tapNode(picture(r, button)));
            EXPECT_EQ(clipOps("stop").size(), 1u);
            session().wait(0.2);
            // The same object, not merely the same kind of screen: a reader replaced by another
            // one would fail here.
            EXPECT_EQ(screen<PoemReaderSence>(), shown);
            EXPECT_FALSE(platform().director().isInTransition());
            EXPECT_EQ(settings().getIntegerForKey(r.positionKey), 2);

            ASSERT_TRUE(session().tapNode(picture(r, "detail_btn_back.png")));
            session().wait(0.2);
            EXPECT_EQ(screen<PoemReaderSence>(), shown) << "navigation is disarmed for good";
            EXPECT_FALSE(platform().director().isInTransition());
            // Stopped: play/pause starts the clip anew.
            ASSERT_TRUE(session().tapNode(picture(r, "detail_btn_pause.png")));
            EXPECT_EQ(clipPlays().size(), 2u);

            // The key takes another way out than the picture buttons, and still leads to the
            // search while those are locked.
            session().key(6);
            EXPECT_TRUE(waitForScreen(r.search));
            stop();
        }
    }
}

// "ef_btn.mp3" on every touch, except where a collection asks for sound to
// be on: the anthology's next, previous and settings, the ancient settings.
TEST_F(PoemReaderTest, TheButtonEffectFollowsEachCollectionsSoundRule) {
    struct Case {
        const char* reader;
        const char* action;  // a picture suffix, or "key" for the back key
        bool needsSound;
    };
    const std::vector<Case> cases = {
        {"Game120DetailSence", "detail_btn_back.png", false},
        {"Game120DetailSence", "key", false},
        {"Game120DetailSence", "detail_btn_pause.png", false},
        {"Game120DetailSence", "detail_btn_next.png", true},
        {"Game120DetailSence", "detail_btn_prev.png", true},
        {"Game120DetailSence", "detail_btn_set.png", true},
        {"Game630DetailSence", "detail_btn_back.png", false},
        {"Game630DetailSence", "key", false},
        {"Game630DetailSence", "detail_btn_pause.png", false},
        {"Game630DetailSence", "detail_btn_next.png", false},
        {"Game630DetailSence", "detail_btn_prev.png", false},
        {"Game630DetailSence", "detail_thebtn_zhushi.png", false},
        {"Game630DetailSence", "detail_btn_set.png", true},
    };
    // Counts over the whole log, so a test has to compare the counts before and after its touch.
    // Each matching entry adds 1, as the condition is converted from bool.
    auto effects = [this] {
        int n = 0;
        for (const auto& e : platform().audioLog().entries()) {
            n += e.channel == "effect" && e.op == "play" && e.file == "ef_btn.mp3";
        }
        return n;
    };
    for (bool soundOpen : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.reader) + " " + c.action + (soundOpen ? "" : ", sound off"));
            // Compares the text, not the pointers: equal literals need not share an address.
            const Reader& r =
                std::string(c.reader) == kReaders[0].screen ? kReaders[0] : kReaders[1];
            startToMenu();
            openReader(r, 1);
            // Set once the reader is open, and the count is taken after that, so whatever sounded
            // during opening does not enter the difference.
            GameUtil::isSoundOpen = soundOpen;
            int before = effects();
            if (std::string(c.action) == "key") {
                session().key(6);
            } else {
                // An ASSERT here would return from the test with the flag still false; EXPECT lets
                // the run reach the line that restores it.
                EXPECT_TRUE(session().tapNode(picture(r, c.action)));
            }
            // The flag is static and outlives this run of the app, so it is put back before the
            // next case starts.
            GameUtil::isSoundOpen = true;
            // The condition is read as (soundOpen || !needsSound) ? 1 : 0. With sound off, the
            // anthology's next expects 0 and its back button 1; with sound on, both expect 1.
            EXPECT_EQ(effects() - before, soundOpen || !c.needsSound ? 1 : 0);
            stop();
        }
    }
}

}  // namespace
