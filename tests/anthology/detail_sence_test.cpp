/*
 * Drives the poem reader inside the running app: a test opens a poem from the search, taps, drags
 * or waits in virtual time, then reads labels, recorded clip operations and stored settings. Two
 * numbers tell where the reader stands. Game120DetailSence::id is the poem on show, while the
 * setting game120_user_selectitem is its position, counted from 1, in the stored search, so they
 * part as soon as the search is filtered. Clip operations add up over a whole test, so counts
 * include what earlier steps caused. The last two tests check the slider's range and the
 * recitation file name without opening a reader.
 */
#include <gtest/gtest.h>

#include "anthology/anthology_fixture.h"
#include "anthology/game120_play_set_sence.h"
#include "app/game_util.h"
#include "reader/progress_slider.h"

namespace {

class AnthologyReaderTest : public AnthologyFixture {
  protected:
    // Search screen first (it stores the criteria the reader walks), then a poem.
    void openReader(const std::string& title, int playMode = 0) {
        // The mode is written before the poem opens, so it is in place whenever the clip ends and
        // the reader has to choose what follows.
        openSearch();
        settings().setIntegerForKey("game120_user_selected_play_type", playMode);
        openPoem(title);
    }

    // Play and pause are one button that changes its picture, so it is looked up under both names.
    // The picture found tells the state: the pause picture while a clip runs, the play picture
    // while it is paused or ended. Null means neither is on screen.
    stage::Sprite* playPause() {
        for (const char* name : {"game120_detail_btn_pause.png", "game120_detail_btn_play.png"}) {
            if (auto* s = dynamic_cast<stage::Sprite*>(session().findTouchableNode(name))) {
                return s;
            }
        }
        return nullptr;
    }

    // Waits until the reader of `poem` shows, at most `seconds`.
    bool waitForPoem(int poem, double seconds) {
        // The id alone is not enough, as it can change before the new reader has faded in; the
        // screen name and the finished transition are needed too. The state is tested before a
        // frame is run, so a poem already showing returns true with no time passed.
        for (double t = 0; t < seconds; t += AppSession::kFrame) {
            if (Game120DetailSence::id == poem && session().screenName() == "Game120DetailSence" &&
                !platform().director().isInTransition()) {
                return true;
            }
            session().frame();
        }
        return false;
    }
};

TEST_F(AnthologyReaderTest, ShowsThePoemAndRecitesItAtOnce) {
    openReader("早发白帝城");
    EXPECT_EQ(Game120DetailSence::id, 3);
    EXPECT_EQ(clipPlays(), (std::vector<std::string>{"game120_shi/shi_003.mp3"}));
    EXPECT_NE(labelContaining("(七言绝句)"), nullptr);
    stage::Label* poem = labelContaining("朝辞白帝彩云间");
    ASSERT_NE(poem, nullptr);
    // Verse lines are set apart by a blank line, hence two newlines here where an introduction has
    // one.
    EXPECT_NE(poem->getString().find("一日还。\n\n两岸"), std::string::npos);
    stage::Label* title = labelContaining("早发白帝城");
    ASSERT_NE(title, nullptr);
    // The title's size goes with its length in bytes, not characters: five characters of three
    // UTF-8 bytes each make 15.
    EXPECT_EQ(title->getFontSize(), 70);  // 15 bytes
    ASSERT_NE(playPause(), nullptr);
    EXPECT_EQ(playPause()->getPictureName(), "game120_detail_btn_pause.png");
}

TEST_F(AnthologyReaderTest, IntroductionBreaksAreSingleNewlines) {
    // The search lists this title cut short with two dots, so it is opened by that text; the
    // reader's label below holds the whole title.
    openReader("山中问答·答俗人..");
    stage::Label* intro = labelContaining("问答。");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getString(), "问答。\n自在。");
    stage::Label* title = labelContaining("山中问答·答俗人问其二");
    ASSERT_NE(title, nullptr);
    // Ten characters of three bytes and a middle dot of two make the 32, long enough for the
    // smaller size.
    EXPECT_EQ(title->getFontSize(), 50);  // 32 bytes
}

TEST_F(AnthologyReaderTest, TimeLineFollowsTheClipInVirtualTime) {
    openReader("登鹳雀楼");  // a 3-second clip, begun as the fade into the reader began
    session().wait(0.5);     // about 1.5 s in
    // The text drops the fraction of a second, so 1.5 s reads 00:01, while the slider stands near
    // 1.5 / 3 = 50 percent. The bounds of 40 and 60 leave room for the inexact length of the fade.
    EXPECT_EQ(timeLine(), "00:01 / 00:03");
    auto* slider = firstOf<Game120SliderEx>();
    ASSERT_NE(slider, nullptr);
    EXPECT_GT(slider->getPercent(), 40);
    EXPECT_LT(slider->getPercent(), 60);
    session().wait(1.0);
    EXPECT_EQ(timeLine(), "00:02 / 00:03");
    // About 2.5 s of 3 s is 83 percent.
    EXPECT_GT(slider->getPercent(), 75);
}

TEST_F(AnthologyReaderTest, PauseStopsTheTimeLineAndResumeGoesOn) {
    openReader("登鹳雀楼");
    session().wait(1.0);
    ASSERT_TRUE(session().tapNode("game120_detail_btn_pause.png"));
    EXPECT_EQ(playPause()->getPictureName(), "game120_detail_btn_play.png");
    EXPECT_EQ(clipOps("pause").size(), 1u);
    // Read after the pause has taken hold, so the text must stay exactly the same through the
    // wait.
    std::string paused = timeLine();
    session().wait(3.0);  // longer than the clip: a paused clip does not end
    EXPECT_EQ(timeLine(), paused);
    EXPECT_EQ(session().screenName(), "Game120DetailSence");
    ASSERT_TRUE(session().tapNode("game120_detail_btn_play.png"));
    EXPECT_EQ(clipOps("resume").size(), 1u);
    EXPECT_EQ(playPause()->getPictureName(), "game120_detail_btn_pause.png");
    session().wait(1.0);
    // Some 2 s had played before the pause, so one more second brings the clip close to its end.
    // The check asks for a changed text and not for a certain value, since it may fall on either
    // side of that end.
    EXPECT_NE(timeLine(), paused);
}

// Presses at the thumb, drags to three quarters and holds there. The recitation must be moved
// once, on release, and not for each move of the finger.
TEST_F(AnthologyReaderTest, SliderHeldStopsFollowingAndSeeksOnRelease) {
    openReader("登鹳雀楼");
    session().wait(0.5);
    auto* slider = firstOf<Game120SliderEx>();
    ASSERT_NE(slider, nullptr);
    auto xPercent = [&](float ratio) { return onSlider(ratio).x; };
    float yPercent = onSlider(0).y;
    // getPercent gives whole percents and onSlider takes a ratio, so 50 becomes 0.5 and the press
    // lands on the thumb.
    float thumb = float(slider->getPercent()) / 100;
    session().down(xPercent(thumb), yPercent);
    session().move(xPercent(0.5f), yPercent);
    session().move(xPercent(0.75f), yPercent);
    std::string held = timeLine();
    session().wait(1.0);
    EXPECT_EQ(timeLine(), held);  // the time line waits for the finger
    EXPECT_TRUE(clipOps("seek").empty());
    session().up(xPercent(0.75f), yPercent);
    auto seeks = clipOps("seek");
    ASSERT_EQ(seeks.size(), 1u);
    float duration = 3.0f;
    // At 75 percent the seek goes to 3 * 75 / 100 = 2.25 s. The first check ties it to the
    // slider's own percent, the second to where the finger was let go, with a wider margin because
    // the percent is a whole number.
    EXPECT_NEAR(seeks[0].value, duration * slider->getPercent() / 100, 0.05);
    EXPECT_NEAR(seeks[0].value, duration * 0.75, 0.2);
    session().wait(0.3);
    // 2.25 s plus 0.3 s is 2.55 s, so the time line runs on from the new place.
    EXPECT_EQ(timeLine(), "00:02 / 00:03");
}

TEST_F(AnthologyReaderTest, OnceStaysAtTheEndReadyToPlayAgain) {
    openReader("登鹳雀楼", 0);
    // With the fade this goes well past the 3 s clip, so its end has been handled.
    session().wait(3.5);
    EXPECT_EQ(session().screenName(), "Game120DetailSence");
    EXPECT_EQ(Game120DetailSence::id, 2);
    EXPECT_EQ(playPause()->getPictureName(), "game120_detail_btn_play.png");
    EXPECT_EQ(timeLine(), "00:00 / 00:03");
    EXPECT_EQ(firstOf<Game120SliderEx>()->getPercent(), 0);
    EXPECT_EQ(clipPlays().size(), 1u);
    ASSERT_TRUE(session().tapNode("game120_detail_btn_play.png"));
    // After the end a tap starts the clip anew, which counts as a second play; after a pause it
    // would be a resume.
    EXPECT_EQ(clipPlays().size(), 2u);
    EXPECT_EQ(playPause()->getPictureName(), "game120_detail_btn_pause.png");
}

TEST_F(AnthologyReaderTest, LoopOneRecitesTheSamePoemAgain) {
    openReader("登鹳雀楼", 1);
    session().wait(3.5);
    ASSERT_TRUE(waitForPoem(2, 2));
    // Plays begin at about 0, 3 and 6 s. The fade and the two waits end near 8 s, before a fourth
    // play would start at 9 s, so exactly three are expected.
    session().wait(3.5);
    EXPECT_EQ(clipPlays(),
              (std::vector<std::string>{"game120_shi/shi_002.mp3", "game120_shi/shi_002.mp3",
                                        "game120_shi/shi_002.mp3"}));
    EXPECT_EQ(settings().getIntegerForKey("game120_user_selectitem"), 2);
}

// The search is unfiltered, so poem and position are the same number: 3, 4, then back to 1 and on
// to 2. Each limit of 6 s leaves time for one clip and the fade after it.
TEST_F(AnthologyReaderTest, LoopAllWalksTheSearchAndWrapsAfterTheLast) {
    openReader("早发白帝城", 2);  // position 3 of 4
    ASSERT_TRUE(waitForPoem(4, 6));
    EXPECT_EQ(settings().getIntegerForKey("game120_user_selectitem"), 4);
    ASSERT_TRUE(waitForPoem(1, 6));
    EXPECT_EQ(settings().getIntegerForKey("game120_user_selectitem"), 1);
    ASSERT_TRUE(waitForPoem(2, 6));
    EXPECT_EQ(clipPlays(),
              (std::vector<std::string>{"game120_shi/shi_003.mp3", "game120_shi/shi_004.mp3",
                                        "game120_shi/shi_001.mp3", "game120_shi/shi_002.mp3"}));
}

TEST_F(AnthologyReaderTest, NextAndPreviousWrapThroughTheStoredSearch) {
    openSearch();
    ASSERT_TRUE(session().tapNode("game120_search_dropdownlist.png"));
    ASSERT_TRUE(session().tapNode("七言绝句"));
    // Empty text leaves the kind as the sole filter. Poems 3 and 4 remain, at positions 1 and 2,
    // so poem and position differ from here on.
    searchFor("");
    openPoem("早发白帝城");  // position 1 of 2
    struct Step {
        const char* button;
        int poem, position;
    };
    // The first step goes back from position 1 and wraps to 2; the third and fourth go forward to
    // 2 and wrap to 1.
    const std::vector<Step> steps = {
        {"game120_detail_btn_prev.png", 4, 2},
        {"game120_detail_btn_next.png", 3, 1},
        {"game120_detail_btn_next.png", 4, 2},
        {"game120_detail_btn_next.png", 3, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        // Stops from earlier steps are still in the record, so each step compares with its own
        // starting count.
        size_t stops = clipOps("stop").size();
        ASSERT_TRUE(session().tapNode(s.button));
        EXPECT_EQ(clipOps("stop").size(), stops + 1);  // no recitation outlives its screen
        ASSERT_TRUE(waitForPoem(s.poem, 2));
        EXPECT_EQ(settings().getIntegerForKey("game120_user_selectitem"), s.position);
    }
}

TEST_F(AnthologyReaderTest, TwoTouchesOnNextMoveOnePoem) {
    openReader("静夜思");
    doubleTouch("game120_detail_btn_next.png");
    // Checked before the new reader shows: had the second touch counted, the position would
    // already be 3.
    EXPECT_EQ(settings().getIntegerForKey("game120_user_selectitem"), 2);
    ASSERT_TRUE(waitForPoem(2, 2));
    // Gives a late second move time to appear before the id is read again.
    session().wait(0.5);
    EXPECT_EQ(Game120DetailSence::id, 2);
}

TEST_F(AnthologyReaderTest, BackReturnsToTheSearchWithItsPosition) {
    openReader("早发白帝城");
    ASSERT_TRUE(session().tapNode("game120_detail_btn_back.png"));
    EXPECT_EQ(clipOps("stop").size(), 1u);
    ASSERT_TRUE(waitForScreen("Game120SearchSence"));
    EXPECT_EQ(settings().getIntegerForKey("game120_user_selectitem"), 3);
    EXPECT_EQ(resultTitles().size(), 4u);
    session().wait(5);
    EXPECT_EQ(clipPlays().size(), 1u);  // the stopped clip's end never reached a screen
}

TEST_F(AnthologyReaderTest, PlayModeScreenStoresOnlyOnConfirm) {
    struct Case {
        const char* button;
        int stored;
    };
    // Cancel has to come first: it leaves mode 0 stored, so the second round also opens with index
    // 0. After a confirm the screen would open on 2.
    const std::vector<Case> cases = {
        {"game120_playset_btn_cancel.png", 0},
        {"game120_playset_btn_ok.png", 2},
    };
    openReader("静夜思");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(session().tapNode("game120_detail_btn_set.png"));
        ASSERT_TRUE(waitForScreen("Game120PlaySetSence"));
        EXPECT_EQ(Game120PlaySetSence::id, 1);
        auto* group = firstOf<stage::RadioButtonGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getSelectedButtonIndex(), 0);
        // The last radio drawn is loop all.
        ASSERT_TRUE(session().tapNode("game120_playset_radio_off.png"));
        EXPECT_EQ(group->getSelectedButtonIndex(), 2);
        ASSERT_TRUE(session().tapNode(c.button));
        ASSERT_TRUE(waitForScreen("Game120DetailSence"));
        EXPECT_EQ(Game120DetailSence::id, 1);
        EXPECT_EQ(settings().getIntegerForKey("game120_user_selected_play_type", 0), c.stored);
    }
    EXPECT_EQ(clipPlays().size(), 3u);  // each return recites from the start
}

TEST_F(AnthologyReaderTest, BackKeyOnThePlayModeScreenReturnsToThePoem) {
    openReader("登鹳雀楼");
    ASSERT_TRUE(session().tapNode("game120_detail_btn_set.png"));
    ASSERT_TRUE(waitForScreen("Game120PlaySetSence"));
    session().key(6);
    ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    EXPECT_EQ(Game120DetailSence::id, 2);
    EXPECT_EQ(clipPlays().back(), "game120_shi/shi_002.mp3");
    // One play from opening the poem and one from coming back to it.
    EXPECT_EQ(clipPlays().size(), 2u);
}

TEST_F(AnthologyReaderTest, EveryAnthologyScreenSchedulesItsPeriodicHook) {
    // The running screen is `name` and its periodic hook is scheduled.
    auto scheduled = [this](const char* name) {
        if (session().screenName() != name) {
            return false;
        }
        // The hook is looked for on the scene's direct children, not on the scene itself.
        for (auto& child : platform().director().getRunningScene()->getChildren()) {
            if (platform().scheduler().isScheduled(child.get(), "periodic")) {
                return true;
            }
        }
        return false;
    };
    openSearch();
    EXPECT_TRUE(scheduled("Game120SearchSence"));
    openPoem("静夜思");
    EXPECT_TRUE(scheduled("Game120DetailSence"));
    ASSERT_TRUE(session().tapNode("game120_detail_btn_set.png"));
    ASSERT_TRUE(waitForScreen("Game120PlaySetSence"));
    EXPECT_TRUE(scheduled("Game120PlaySetSence"));
}

TEST_F(AnthologyReaderTest, SliderRatioIsHeldToItsRangeAndTruncated) {
    start();
    auto slider = Game120SliderEx::create();
    ASSERT_NE(slider, nullptr);
    const std::vector<std::pair<float, int>> cases = {
        {-0.2f, 0}, {0, 0}, {0.5f, 50}, {0.999f, 99}, {1, 100}, {1.5f, 100},
    };
    for (const auto& [ratio, percent] : cases) {
        slider->setRatio(ratio);
        EXPECT_EQ(slider->getPercent(), percent) << ratio;
    }
}

// Three digits are a minimum width: 7 becomes 007, while 1234 keeps all four.
TEST(AnthologyReaderFiles, RecitationFileHasAtLeastThreeDigits) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "shi_001"},  {7, "shi_007"},   {9, "shi_009"},   {10, "shi_010"},    {42, "shi_042"},
        {99, "shi_099"}, {100, "shi_100"}, {120, "shi_120"}, {1234, "shi_1234"},
    };
    for (const auto& [poem, name] : cases) {
        EXPECT_EQ(Game120DetailSence::getShiMp3File(poem), "game120_shi/" + name + ".mp3");
    }
}

}  // namespace
