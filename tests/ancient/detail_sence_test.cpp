/*
 * Tests the ancient-poem reader by running the app in session time and reading back its nodes,
 * stored settings and log of clip calls. The usual way in is readFromSearch(), which boots, stores
 * search, position and play mode, and opens a poem without passing through the search screen.
 * Tests then touch buttons by picture name, wait, and compare. They count on a small collection
 * where the empty search gives 11 rows and a poem's number equals its position; the last test uses
 * the full resource folder instead. Waits are matched to the clip lengths, so the two must change
 * together.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ancient/ancient_fixture.h"
#include "ancient/game630_play_set_sence.h"
#include "data/database_copy.h"
#include "platform/platform.h"
#include "reader/progress_slider.h"

namespace {

class AncientReaderTest : public AncientFixture {
  protected:
    // Boots to the menu with the stored search and position, then opens `poem`.
    void readFromSearch(int poem, int position, int playMode = 0, const std::string& author = "") {
        startToMenu();
        // The values are stored between boot and opening, so the reader comes up with this test's
        // search, position and play mode already in place.
        settings().setStringForKey("game630_userInput_author", author);
        settings().setIntegerForKey("game630_userSelectItemIndex", position);
        settings().setIntegerForKey("game630_user_selected_play_type", playMode);
        openAncientReader(poem);
    }

    Game630DetailSence* reader() { return screen<Game630DetailSence>(); }

    // Null when the reader has no direct child with this tag, or when that child is not a button.
    // Tags 1 to 4 are translation, notes, appreciation and author.
    stage::Button* tab(int tag) {
        return dynamic_cast<stage::Button*>(reader()->getChildByTag(tag));
    }

    // A container taller than its view has a negative y when the two top edges meet: a view of 400
    // and a container of 1000 give 400 - 1000 = -600. Equal heights give 0.
    bool atTop(stage::ScrollView* area) {
        float top = area->getContentSize().height - area->getInnerContainerSize().height;
        return std::abs(area->getInnerContainerPosition().y - top) < 0.01f;
    }

    // Every line of the area's text lies inside its container, so scrolling reaches it.
    void expectWholeTextFits(stage::ScrollView* area) {
        stage::Label* label = areaLabel(area);
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_NE(label, nullptr);
        stage::TextStyle unbounded = label->resolvedStyle();
        // Height 0 lifts the height limit while the width stays, so the text wraps as it does on
        // screen and the measurement gives the full height it needs.
        unbounded.dimensions.height = 0;
        stage::Size needed = platform().backend().measureText(unbounded, label->getString());
        EXPECT_GE(label->getDimensions().height, needed.height);
        stage::Size inner = area->getInnerContainerSize();
        // The label is compared after scaling, since its dimensions are unscaled. A shorter
        // container would leave lines out of reach, a taller one would scroll into empty space.
        EXPECT_NEAR(inner.height, label->getDimensions().height * label->getScaleY(), 0.5);
        stage::Rect box = label->getBoundingBox();
        EXPECT_GE(box.origin.y, -0.5);
        EXPECT_LE(box.origin.y + box.size.height, inner.height + 0.5);
    }
};

// The button shows what a touch does next: the pause picture while a clip plays, the play picture
// once it is paused or has ended.
const char* const kPlay = "game630_detail_btn_play.png";
const char* const kPause = "game630_detail_btn_pause.png";

TEST_F(AncientReaderTest, ShowsThePoemWithEmptyLinesAndRecitesItAtOnce) {
    readFromSearch(1, 1);
    EXPECT_EQ(clipPlays(), std::vector<std::string>{"gushici/chunxiao.mp3"});
    stage::Label* title = labelContaining("春晓");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getFontSize(), 90);
    EXPECT_NE(labelContaining("孟浩然"), nullptr);
    auto areas = textAreas();
    ASSERT_EQ(areas.size(), 2u);
    // Each "#" of the stored text is an empty line.
    EXPECT_EQ(areaLabel(areas[0])->getString(),
              "春眠不觉晓，处处闻啼鸟。\n\n夜来风雨声，花落知多少。");
    EXPECT_EQ(description(), "\n译：春夜酣睡，不觉天亮。");
    EXPECT_TRUE(atTop(areas[0]));
    EXPECT_TRUE(atTop(areas[1]));
    EXPECT_EQ(tab(1)->normalPicture(), "game630_detail_thebtn_yiwen_light.png");
    EXPECT_EQ(tab(2)->normalPicture(), "game630_detail_thebtn_zhushi.png");
    ASSERT_NE(playPause(), nullptr);
    EXPECT_EQ(playPause()->getPictureName(), kPause);
}

TEST_F(AncientReaderTest, TitleSizeFollowsItsByteLengthAndOnlyTheLongestWraps) {
    struct Case {
        int poem;
        const char* title;
        float size;
        bool wraps;
    };
    // The sizes switch on UTF-8 bytes, three for each Chinese character here and one for "!". The
    // titles sit on both sides of each limit: 12 and 13 bytes, 27 and 28, 48 and 49. Four
    // characters make 12 bytes and get size 90; adding "!" makes 13 and gets 70.
    const std::vector<Case> cases = {
        {4, "十二字节", 90, false},
        {5, "十三字节!", 70, false},
        {8, "二十七字节诗歌题目", 70, false},
        {9, "二十八字节诗歌题目!", 50, false},
        {10, "四十八字节的诗歌题目用来测试换行", 50, false},
        {11, "四十九字节的诗歌题目用来测试换行!", 40, true},
    };
    startToMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        openAncientReader(c.poem);
        stage::Label* title = nullptr;
        node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
            auto* l = dynamic_cast<stage::Label*>(&n);
            // Needs the whole string to match, and keeps the earlier find when a node is no match,
            // so one that follows does not reset it to null.
            title = l && l->getString() == c.title ? l : title;
        });
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getFontSize(), c.size);
        // A title that does not wrap has no fixed box, so its dimensions stay 0 by 0.
        stage::Size box = c.wraps ? stage::Size(800, 150) : stage::Size();
        EXPECT_EQ(title->getDimensions().width, box.width);
        EXPECT_EQ(title->getDimensions().height, box.height);
    }
}

TEST_F(AncientReaderTest, EachTabShowsItsColumnFromTheTopAlsoWhenChosenAgain) {
    readFromSearch(1, 1);
    struct Case {
        int tag;
        const char* touch;  // the tab's picture as it shows before the touch
        const char* text;
    };
    // The order matters: each row names the picture the row before it left behind. Row one lights
    // tab 2, so row two must touch the "_light" picture to choose the same tab again.
    const std::vector<Case> cases = {
        {2, "game630_detail_thebtn_zhushi.png", "\n注：晓，天亮。"},
        {2, "game630_detail_thebtn_zhushi_light.png", "\n注：晓，天亮。"},
        {3, "game630_detail_thebtn_shangxi.png", "\n赏：以听觉写春景。"},
        {4, "game630_detail_thebtn_zuozhe.png", "\n孟浩然，唐代山水田园诗人。"},
        {1, "game630_detail_thebtn_yiwen.png", "\n译：春夜酣睡，不觉天亮。"},
    };
    const char* plain[] = {"game630_detail_thebtn_yiwen.png", "game630_detail_thebtn_zhushi.png",
                           "game630_detail_thebtn_shangxi.png", "game630_detail_thebtn_zuozhe.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touch);
        // Fetched before the touch and used after it, so a tab has to refill this same scroll
        // view, not put a new one in its place.
        stage::ScrollView* area = textAreas()[1];
        ASSERT_TRUE(session().tapNode(c.touch));
        EXPECT_EQ(description(), c.text);
        EXPECT_TRUE(atTop(area));
        for (int t = 1; t <= 4; ++t) {
            std::string want = plain[t - 1];
            if (t == c.tag) {
                // Puts the light suffix in place of the four characters ".png", as in "zhushi.png"
                // to "zhushi_light.png". Exactly one tab may be lit.
                want.replace(want.size() - 4, 4, "_light.png");
            }
            EXPECT_EQ(tab(t)->normalPicture(), want) << t;
        }
    }
}

TEST_F(AncientReaderTest, APoemWithoutAnAuthorNamesItsAuthorUnknown) {
    readFromSearch(2, 2);
    // Checked before the author tab is opened, because that page's text contains the same word and
    // would satisfy the search by itself.
    EXPECT_NE(labelContaining("佚名"), nullptr);
    ASSERT_TRUE(session().tapNode("game630_detail_thebtn_zuozhe.png"));
    EXPECT_EQ(description(), "\n此诗作者佚名。");
    EXPECT_EQ(clipPlays(), std::vector<std::string>{"gushici/jiangnan.mp3"});
    // A known author keeps the page of the database.
    openAncientReader(1);
    ASSERT_TRUE(session().tapNode("game630_detail_thebtn_zuozhe.png"));
    EXPECT_EQ(description(), "\n孟浩然，唐代山水田园诗人。");
}

TEST_F(AncientReaderTest, TimeLineFollowsTheClipAndTheHeldSliderSeeksOnRelease) {
    readFromSearch(3, 3);  // a 2.5-second clip
    session().wait(1.5);
    EXPECT_EQ(timeLabel()->getString(), "00:01 / 00:02");
    auto* slider = firstOf<Game630SliderEx>();
    ASSERT_NE(slider, nullptr);
    // 1.5 of 2.5 seconds is 60 percent; the margin of ten either way allows for frame steps. The
    // label shows whole seconds rounded down, hence 00:01 and 00:02 above.
    EXPECT_GT(slider->getPercent(), 50);
    EXPECT_LT(slider->getPercent(), 70);

    stage::Rect box = slider->worldBoundingBox();
    stage::Size win = platform().director().getWinSize();
    // Turns a place along the slider, 0 to 1, into a percentage of the window's width, the unit
    // that down(), move() and up() take.
    auto xPercent = [&](float ratio) {
        return (box.origin.x + box.size.width * ratio) / win.width * 100;
    };
    float yPercent = (box.origin.y + box.size.height / 2) / win.height * 100;
    // Presses where the slider stands at this moment, so the drag starts from the current
    // position.
    session().down(xPercent(float(slider->getPercent()) / 100), yPercent);
    session().move(xPercent(0.3f), yPercent);
    session().move(xPercent(0.2f), yPercent);
    // The clip's time runs on during the wait, so an unchanged label shows that playback does not
    // move the time line while the slider is held.
    std::string held = timeLabel()->getString();
    session().wait(0.5);
    EXPECT_EQ(timeLabel()->getString(), held);
    EXPECT_TRUE(clipOps("seek").empty());
    session().up(xPercent(0.2f), yPercent);
    auto seeks = clipOps("seek");
    ASSERT_EQ(seeks.size(), 1u);
    // Released near 20 percent, the seek goes to about 2.5 * 20 / 100 = 0.5 seconds. With the 0.2
    // seconds that follow, the position is still below one second, so the label reads 00:00.
    EXPECT_NEAR(seeks[0].value, 2.5 * slider->getPercent() / 100, 0.05);
    session().wait(0.2);
    EXPECT_EQ(timeLabel()->getString(), "00:00 / 00:02");

    // Hours are dropped from the time line.
    reader()->updateTimeLabel(0, 3725);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(timeLabel()->getString(), "00:00 / 02:05");
}

TEST_F(AncientReaderTest, PlayPauseMovesBetweenPlayingPausedAndEnded) {
    readFromSearch(1, 1);  // a 2-second clip
    session().wait(0.5);
    ASSERT_TRUE(session().tapNode(kPause));
    EXPECT_EQ(playPause()->getPictureName(), kPlay);
    EXPECT_EQ(clipOps("pause").size(), 1u);
    std::string paused = timeLabel()->getString();
    session().wait(3);  // longer than the clip: a paused clip does not end
    EXPECT_EQ(timeLabel()->getString(), paused);
    ASSERT_TRUE(session().tapNode(kPlay));
    EXPECT_EQ(clipOps("resume").size(), 1u);
    EXPECT_EQ(playPause()->getPictureName(), kPause);
    // About 1.5 seconds were left after the pause at 0.5, so this wait reaches the end.
    session().wait(2);  // ended, play mode 0
    EXPECT_EQ(playPause()->getPictureName(), kPlay);
    ASSERT_TRUE(session().tapNode(kPlay));  // from the start again
    // After the end a touch starts a second play; after a pause it resumed the first one.
    EXPECT_EQ(clipPlays().size(), 2u);
    EXPECT_EQ(playPause()->getPictureName(), kPause);
}

// Mode 0 plays once and resets the controls, mode 1 opens the same poem again, and mode 2 opens
// the next row of the stored search.
TEST_F(AncientReaderTest, TheEndOfTheClipFollowsThePlayMode) {
    struct Case {
        int mode, poem, position;
        int nextPoem;  // 0: the reader stays as it is
    };
    const std::vector<Case> cases = {
        {0, 1, 1, 0}, {1, 1, 1, 1}, {2, 1, 1, 2}, {2, 11, 11, 1},  // the last wraps to the first
        {7, 1, 1, 0},                                              // an unknown mode is once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", poem " << c.poem);
        readFromSearch(c.poem, c.position, c.mode);
        Game630DetailSence* first = reader();
        if (c.nextPoem == 0) {
            session().wait(2.5);
            EXPECT_EQ(reader(), first);
            EXPECT_EQ(playPause()->getPictureName(), kPlay);
            EXPECT_EQ(firstOf<Game630SliderEx>()->getPercent(), 0);
            EXPECT_EQ(timeLabel()->getString(), "00:00 / 00:02");
            EXPECT_EQ(clipPlays().size(), 1u);
        } else {
            // Goes just past the end of the 2-second clip. In mode 1 the awaited poem is the one
            // already shown, so waitForPoem() would succeed at once if called before the end. A
            // much longer wait could let the following clip end too and spoil the count of plays.
            session().wait(2.1);
            ASSERT_TRUE(waitForPoem(c.nextPoem, 2));
            EXPECT_NE(reader(), first);
            EXPECT_EQ(clipPlays().size(), 2u);
            // Positions count from 1 to 11: 1 % 11 + 1 = 2, and 11 % 11 + 1 = 1. Mode 1 leaves the
            // position alone.
            int expected = c.mode == 2 ? (c.position % 11) + 1 : c.position;
            EXPECT_EQ(storedPosition(), expected);
        }
        // Each case boots again, so its clip counts start from nothing.
        stop();
    }
}

TEST_F(AncientReaderTest, NextAndPreviousWrapThroughTheStoredSearch) {
    readFromSearch(11, 11);
    struct Step {
        const char* button;
        int poem, position;
    };
    const std::vector<Step> steps = {
        {"game630_detail_btn_next.png", 1, 1},
        {"game630_detail_btn_prev.png", 11, 11},
        {"game630_detail_btn_prev.png", 10, 10},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        // The log keeps growing through the loop, so each step is measured against the count
        // before its touch.
        size_t stops = clipOps("stop").size();
        ASSERT_TRUE(session().tapNode(s.button));
        EXPECT_EQ(clipOps("stop").size(), stops + 1);  // no recitation outlives its screen
        // Read before the wait: the new position is stored by the touch itself, not by the reader
        // that opens next.
        EXPECT_EQ(storedPosition(), s.position);
        ASSERT_TRUE(waitForPoem(s.poem, 2));
    }
}

TEST_F(AncientReaderTest, AOnePoemResultReopensItself) {
    // The author filter leaves one row, so both directions wrap back to position 1.
    readFromSearch(1, 1, 0, "孟浩然");
    for (const char* button : {"game630_detail_btn_next.png", "game630_detail_btn_prev.png"}) {
        SCOPED_TRACE(button);
        Game630DetailSence* before = reader();
        ASSERT_TRUE(session().tapNode(button));
        ASSERT_TRUE(waitForPoem(1, 2));
        // The poem's number does not change, so a different reader object is the sign that it was
        // opened again.
        EXPECT_NE(reader(), before);
        EXPECT_EQ(storedPosition(), 1);
    }
}

TEST_F(AncientReaderTest, WithNoRowsToStepToTheReaderStaysOnItsPoem) {
    const char* causes[] = {"criteria", "database"};
    const char* ways[] = {"game630_detail_btn_next.png", "game630_detail_btn_prev.png",
                          "the clip's end"};
    for (const char* cause : causes) {
        for (const char* way : ways) {
            SCOPED_TRACE(std::string(cause) + ", " + way);
            // Position 4 deliberately differs from poem 1, so a step that stored a new position
            // would show up below.
            readFromSearch(1, 4, 2);
            if (std::string(cause) == "criteria") {
                // Changed after the reader has opened: the poem stays on screen, but the search
                // run for the next step finds nothing.
                settings().setStringForKey("game630_userInput_shiju", "雪");
            } else {
                // The wait comes before the removal, since a copy still in progress could put the
                // file back.
                DatabaseCopy::wait();
                std::filesystem::remove(data().file("gushici.db"));
            }
            Game630DetailSence* shown = reader();
            bool touched = std::string(way) != "the clip's end";
            if (touched) {
                ASSERT_TRUE(session().tapNode(way));
                // The clip stops before the search is run again.
                EXPECT_EQ(clipOps("stop").size(), 1u);
                session().wait(0.2);
            } else {
                session().wait(2.5);  // the end, in play mode 2
                // The clip ended by itself, so no stop call is expected, unlike after a touch.
                EXPECT_TRUE(clipOps("stop").empty());
                EXPECT_EQ(playPause()->getPictureName(), kPlay);
            }
            EXPECT_EQ(reader(), shown);
            EXPECT_FALSE(platform().director().isInTransition());
            EXPECT_EQ(storedPosition(), 4);
            // A touch on next or previous disarmed the bar; the clip's end did not.
            ASSERT_TRUE(session().tapNode("game630_detail_btn_back.png"));
            session().frame();
            // After a touch on next or previous the back button starts no transition, so the back
            // key has to leave the screen; after the clip's end the button works.
            EXPECT_EQ(platform().director().isInTransition(), !touched);
            if (touched) {
                session().key(6);  // not guarded
            }
            EXPECT_TRUE(waitForScreen("Game630SearchSence"));
            stop();
        }
    }
}

TEST_F(AncientReaderTest, AMissingClipLeavesTheNotStartedStateWithTheTextsShown) {
    readFromSearch(7, 7);
    const std::vector<std::string> tried = {"gushici/test25.mp3"};
    // The log holds the attempt even though no clip starts. The same single entry after the touch
    // below shows that play is not tried again.
    EXPECT_EQ(clipPlays(), tried);
    EXPECT_NE(labelContaining("二十五字节的题目!"), nullptr);
    EXPECT_EQ(description(), "\n测试译文25");
    // The button shows the pause picture from the start; with no clip running, a touch leaves it
    // as it is.
    ASSERT_TRUE(session().tapNode(kPause));
    session().wait(1);
    EXPECT_EQ(playPause()->getPictureName(), kPause);
    EXPECT_EQ(clipPlays(), tried);
    EXPECT_EQ(timeLabel()->getString(), "");
    EXPECT_EQ(firstOf<Game630SliderEx>()->getPercent(), 0);
}

TEST_F(AncientReaderTest, TwoTouchesOnNextMoveOnePoemAndTheBackKeyIsNotGuarded) {
    readFromSearch(1, 1);
    doubleTouch("game630_detail_btn_next.png");
    EXPECT_EQ(storedPosition(), 2);
    ASSERT_TRUE(waitForPoem(2, 2));
    // Leaves time for a late second step, which would move on to poem 3.
    session().wait(0.5);
    EXPECT_EQ(Game630DetailSence::shiCiId, 2);

    ASSERT_TRUE(session().tapNode("game630_detail_btn_next.png"));
    // The key takes effect although the touch on next has already begun a change of screen; the
    // search wins over the next poem.
    session().key(6);  // during the fade to the next poem
    session().wait(1.5);
    EXPECT_EQ(session().screenName(), "Game630SearchSence");
}

TEST_F(AncientReaderTest, SettingsOpenThePlayModeScreenForThisPoemAndBackRecitesAnew) {
    readFromSearch(3, 3);
    ASSERT_TRUE(session().tapNode("game630_detail_btn_set.png"));
    EXPECT_EQ(clipOps("stop").size(), 1u);
    ASSERT_TRUE(waitForScreen("Game630PlaySetSence"));
    EXPECT_EQ(Game630PlaySetSence::id, 3);
    session().key(6);
    ASSERT_TRUE(waitForScreen("Game630DetailSence"));
    EXPECT_EQ(Game630DetailSence::shiCiId, 3);
    // Coming back opens a new reader, which recites from the start, so the same clip is logged
    // twice.
    EXPECT_EQ(clipPlays(),
              (std::vector<std::string>{"gushici/jingyesi.mp3", "gushici/jingyesi.mp3"}));
}

TEST_F(AncientReaderTest, BackReturnsToTheSearchWithItsPosition) {
    readFromSearch(5, 5);
    ASSERT_TRUE(session().tapNode("game630_detail_btn_back.png"));
    EXPECT_EQ(clipOps("stop").size(), 1u);
    ASSERT_TRUE(waitForScreen("Game630SearchSence"));
    EXPECT_EQ(storedPosition(), 5);
    // The stored author is empty, so the search lists all 11 rows of the collection.
    EXPECT_EQ(listed().size(), 11u);
}

TEST_F(AncientReaderTest, ALongCommentaryIsNeverCutOff) {
    readFromSearch(4, 4);
    ASSERT_TRUE(session().tapNode("game630_detail_thebtn_shangxi.png"));
    stage::ScrollView* area = textAreas()[1];
    // Far more than the designed 3000 points of the page.
    EXPECT_GT(area->getInnerContainerSize().height, 3000 * 1.5f);
    expectWholeTextFits(area);
    EXPECT_TRUE(atTop(area));
    // The same page chosen again while it coasts from a flick: shown from its top, and it stays.
    area->setInnerContainerPosition(stage::Vec2(0, -2000));
    // An upward drag let go while still moving, which leaves the page coasting.
    session().down(50, 25);
    session().move(50, 27);
    session().move(50, 32);
    session().move(50, 37);
    session().up(50, 37);
    session().frame();
    // Two positions one frame apart prove that the page is moving; without that, the check after
    // the touch would show nothing about coasting.
    const float coasting = area->getInnerContainerPosition().y;
    session().frame();
    ASSERT_NE(area->getInnerContainerPosition().y, coasting) << "the flick left no coasting";
    ASSERT_TRUE(session().tapNode("game630_detail_thebtn_shangxi_light.png"));
    // Long enough for any motion left over to carry the page away from its top.
    session().wait(1);
    EXPECT_TRUE(atTop(area));
    // Back to a short page: as tall as the view, and no taller.
    ASSERT_TRUE(session().tapNode("game630_detail_thebtn_yiwen.png"));
    // The container must shrink again, or the short text would keep the scroll range of the long
    // one.
    EXPECT_FLOAT_EQ(area->getInnerContainerSize().height, area->getContentSize().height);
    expectWholeTextFits(area);
}

TEST_F(AncientReaderTest, TheLongestTextsOfTheRealCollectionCanBeScrolledIntoView) {
    if (fullResourceDir().empty()) {
        GTEST_SKIP() << "the full resource folder is not built";
    }
    ResourcesDbSqliteManager db(fullResourceDir() + "/");
    ASSERT_TRUE(db.openSqliteDatebase("gushici.db"));
    struct Longest {
        const char* column;
        int tab;  // 0: the poem area
    };
    const std::vector<Longest> texts = {
        {"d_content", 0}, {"d_yiwen", 1}, {"d_zhushi", 2}, {"d_shangxi", 3}, {"d_jianjie", 4},
    };
    std::vector<int> poems;
    for (const Longest& t : texts) {
        // The left join keeps poems without an author. Equal lengths are settled by the lowest id,
        // so the choice is repeatable.
        QueryResult rows =
            db.searchData(std::string("SELECT t_shici.id AS id FROM t_shici LEFT JOIN t_author ON "
                                      "t_shici.fk_author_id = t_author.id ORDER BY length(") +
                          t.column + ") DESC, t_shici.id LIMIT 1");
        ASSERT_EQ(rows.size(), 1u) << t.column;
        poems.push_back(std::stoi(rows[0]["id"]));
    }
    db.closeDataBase();

    start(fullResourceDir());
    ASSERT_TRUE(waitForScreen("MenuSence", 10));
    // The empty first entry lets a tab's number serve as its index.
    const char* tabPictures[] = {
        "", "game630_detail_thebtn_yiwen.png", "game630_detail_thebtn_zhushi.png",
        "game630_detail_thebtn_shangxi.png", "game630_detail_thebtn_zuozhe.png"};
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].column);
        openAncientReader(poems[i]);
        // The poem area and tab 1 are already showing when the reader opens, so only tabs 2 to 4
        // need a touch.
        if (texts[i].tab > 1) {
            ASSERT_TRUE(session().tapNode(tabPictures[texts[i].tab]));
        }
        auto areas = textAreas();
        ASSERT_EQ(areas.size(), 2u);
        stage::ScrollView* area = areas[texts[i].tab == 0 ? 0 : 1];
        // The size is in bytes, so 200 is about 66 Chinese characters; it guards against fitting a
        // text that is nearly empty.
        EXPECT_GT(areaLabel(area)->getString().size(), 200u);
        expectWholeTextFits(area);
    }
}

}  // namespace
