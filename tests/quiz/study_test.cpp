/*
 * Tests the study screen, which shows a poem as six rows and plays a recording for each. Auto-play
 * walks the rows in order and lights the one being heard, a touched row plays alone, and the
 * buttons pause, turn to another poem or go back to the quiz. The tests advance simulated time and
 * judge progress by the music entries in the audio log, which keeps growing within a test. Where a
 * test opens the screen more than once, it therefore compares with a count taken beforehand.
 */
#include <gtest/gtest.h>

#include "app/game_util.h"
#include "platform/media/sound_player.h"
#include "quiz/game_sence401_study.h"
#include "quiz/quiz_fixture.h"

using namespace stage;

namespace {

// A row is blue while it is lit and white otherwise.
const Color3B kBlue(146, 233, 254);
const Color3B kWhite(255, 255, 255);

// Fixture poem 1 has its six recordings (0.9, 0.7, 1.4, 1.9, 1.4, 1.4 s); poem 3 none.
class StudyTest : public QuizFixture {
  protected:
    GameSence401Study* study() { return screen<GameSence401Study>(); }
    void openStudy(int poem) {
        show([&] { return GameSence401Study::createScene(poem); }, "GameSence401Study");
    }
    std::string recording(int poem, const char* suffix) {
        return "game401_shi_" + std::to_string(poem) + suffix;
    }
    // The lit rows (1 to 6), in order.
    std::vector<int> lit() {
        // A row in any colour other than these two fails the test, so a half-finished colour
        // change cannot pass as unlit.
        std::vector<int> rows;
        for (int r = 1; r <= 6; ++r) {
            Color3B c = study()->row(r)->getColor();
            if (c == kBlue) {
                rows.push_back(r);
            } else {
                EXPECT_EQ(c, kWhite) << "row " << r;
            }
        }
        return rows;
    }
    // The recordings share the music channel with the background music, so they are picked out by
    // the start of their file name. The list is in order of playing and includes repeats.
    std::vector<std::string> recordings() {
        std::vector<std::string> out;
        for (auto& f : played("music")) {
            if (f.rfind("game401_shi_", 0) == 0) {
                out.push_back(f);
            }
        }
        return out;
    }
    // The button changes its picture between play and pause, so both faces are tried. Null means
    // neither is on screen.
    Sprite* playButton() {
        for (const char* face : {"gamestudy_btn_play.png", "gamestudy_btn_pause.png"}) {
            if (auto* s = dynamic_cast<Sprite*>(session().findTouchableNode(face))) {
                return s;
            }
        }
        return nullptr;
    }
    void tapRow(int r) { tapAt(centre(study()->row(r))); }
};

// In row order, so row r uses entry r - 1.
const char* const kSuffixes[] = {"_title.mp3",    "_author.mp3",   "_content1.mp3",
                                 "_content2.mp3", "_content3.mp3", "_content4.mp3"};

TEST_F(StudyTest, ShowsSixRowsSixtyUnitsApartAndStopsTheMusic) {
    // The quiz is opened first to have music playing; otherwise the check that the study screen
    // stops it would prove nothing.
    openQuiz(1);
    ASSERT_TRUE(platform().sound().isBackgroundMusicPlaying());
    openStudy(1);
    EXPECT_FALSE(platform().sound().isBackgroundMusicPlaying());
    const char* texts[] = {"静夜思",     "李白",       "床前明月光",
                           "疑是地上霜", "举头望明月", "低头思故乡"};
    // The rows are drawn at half scale, so 70, 60 and 66 appear as 35, 30 and 33.
    const float sizes[] = {70, 60, 66, 66, 66, 66};
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        Label* l = study()->row(r);
        EXPECT_EQ(l->getString(), texts[r - 1]);
        EXPECT_EQ(l->getFontSize(), sizes[r - 1]);
        EXPECT_EQ(l->getFontName(), "fonts/huawenyuanti.ttf");
        EXPECT_FLOAT_EQ(l->getScaleX(), 0.5f);
        EXPECT_NEAR(l->getPositionX(), 480 * 0.46, 0.01);
        // Runs from 520 for the title down to 220 for the last line.
        EXPECT_NEAR(l->getPositionY(), 520 - 60 * (r - 1), 0.01);
        EXPECT_EQ(l->getColor(), kWhite);
    }
    ASSERT_NE(playButton(), nullptr);
    EXPECT_EQ(playButton()->getPictureName(), "gamestudy_btn_play.png");
    EXPECT_NEAR(playButton()->getPositionY(), 800 * 0.53, 0.01);
    EXPECT_TRUE(session().findTouchableNode("1"));
    EXPECT_TRUE(recordings().empty()) << "nothing plays until asked";
}

TEST_F(StudyTest, LaysOutTheBackgroundTheNumberAndTheFourButtons) {
    openStudy(1);
    const Placed placed[] = {
        {"game401_gamestudy_bg.png", 240, 400, 1, 1, -1},
        {"1", 220.8f, 24, 0.5f, 0.5f, 0},
        {"gamestudy_btn_prev.png", 432, 536, 0.9f, 0.9f, 0},
        {"gamestudy_btn_play.png", 432, 424, 0.9f, 0.9f, 0},
        {"gamestudy_btn_next.png", 432, 312, 0.9f, 0.9f, 0},
        {"gamestudy_btn_back.png", 432, 200, 0.9f, 0.9f, 0},
    };
    for (const Placed& p : placed) {
        expectPlaced(p);
    }
    auto* number = dynamic_cast<Label*>(named("1").front());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getFontSize(), 30);
    EXPECT_EQ(number->getFontName(), "fonts/huawenyuanti.ttf");
    EXPECT_EQ(number->getColor(), kWhite);
    EXPECT_EQ(number->getAnchorPoint(), Vec2(0, 0.5f));
}

TEST_F(StudyTest, PlayLightsTheSixRowsInOrderAndStartsAgain) {
    openStudy(1);
    ASSERT_TRUE(session().tapNode("gamestudy_btn_play.png"));
    EXPECT_NE(session().findTouchableNode("gamestudy_btn_pause.png"), nullptr);
    size_t seen = 0;
    // The six recordings last 7.7 seconds together, and the loop has to run past that to see the
    // walk start over.
    for (int i = 0; i < 16 * 40; ++i) {
        session().frame();
        auto files = recordings();
        // Looks only at frames in which a new recording begins, when the lit row must already
        // match it.
        if (files.size() > seen) {
            seen = files.size();
            // Maps the running count to a row: the 6th recording is row 6 and the 7th is row 1
            // again.
            int row = int((seen - 1) % 6) + 1;
            EXPECT_EQ(files.back(), recording(1, kSuffixes[row - 1])) << seen;
            EXPECT_EQ(lit(), std::vector<int>{row}) << seen;
        }
    }
    // Eight means the six rows once, then title and author a second time.
    EXPECT_GE(seen, 8u) << "after line 4 the title again";
}

TEST_F(StudyTest, PauseAndPlayReplayTheInterruptedRow) {
    openStudy(1);
    ASSERT_TRUE(session().tapNode("gamestudy_btn_play.png"));
    while (recordings().size() < 4) {  // line 2 (1.9 s) has begun
        session().frame();
    }
    // Half a second into a row of 1.9 seconds, so the pause surely interrupts it.
    session().wait(0.5);
    ASSERT_TRUE(session().tapNode("gamestudy_btn_pause.png"));
    EXPECT_FALSE(platform().sound().isBackgroundMusicPlaying());
    EXPECT_NE(session().findTouchableNode("gamestudy_btn_play.png"), nullptr);
    // Longer than the rest of the row, so a walk that kept running would have started the next
    // one.
    session().wait(3);
    EXPECT_EQ(recordings().size(), 4u) << "nothing plays while paused";
    ASSERT_TRUE(session().tapNode("gamestudy_btn_play.png"));
    session().wait(1.1);
    ASSERT_EQ(recordings().size(), 5u);
    EXPECT_EQ(recordings().back(), recording(1, "_content2.mp3"));
    EXPECT_EQ(lit(), std::vector<int>{4});
}

TEST_F(StudyTest, ATouchedRowPlaysOnceAndStopsAutoPlay) {
    openStudy(1);
    ASSERT_TRUE(session().tapNode("gamestudy_btn_play.png"));
    // Lets auto-play get going, so the touch has something to interrupt.
    session().wait(1.1);
    tapRow(5);
    // Checked without any wait: a touched row starts at once.
    EXPECT_EQ(recordings().back(), recording(1, "_content3.mp3"));
    EXPECT_EQ(lit(), std::vector<int>{5});
    EXPECT_FALSE(study()->playback().isAutoPlaying());
    EXPECT_NE(session().findTouchableNode("gamestudy_btn_play.png"), nullptr);
    size_t played = recordings().size();
    // The touched row lasts 1.4 seconds, so this leaves ample time for a following row to start if
    // auto-play were still on.
    session().wait(4);
    EXPECT_EQ(recordings().size(), played) << "one row only";
}

TEST_F(StudyTest, RecordingsPlayWithTheSoundSwitchOff) {
    GameUtil::isSoundOpen = false;
    openStudy(1);
    tapRow(3);
    // The state is kept in a variable so the static sound switch can be turned back on before the
    // checks. Recordings are what the screen is for, so unlike the list's music they ignore that
    // switch.
    bool rowPlays = platform().sound().isBackgroundMusicPlaying();
    GameUtil::isSoundOpen = true;
    EXPECT_TRUE(rowPlays);
    EXPECT_EQ(recordings(), std::vector<std::string>{recording(1, "_content1.mp3")});
    EXPECT_EQ(lit(), std::vector<int>{3});
}

TEST_F(StudyTest, AMissingRecordingStopsTheWalkAtItsRow) {
    openStudy(3);  // no recordings in the fixture
    EXPECT_EQ(study()->row(1)->getString(), "登鹳雀楼");
    ASSERT_TRUE(session().tapNode("gamestudy_btn_play.png"));
    // The attempt is logged even though the file is missing, so one entry means one try. The wait
    // gives the walk time to run on to the author if it were going to.
    session().wait(4.05);
    EXPECT_EQ(recordings(), std::vector<std::string>{recording(3, "_title.mp3")})
        << "no row skipped on after the missing one";
    EXPECT_FALSE(study()->playback().isAutoPlaying());
    ASSERT_TRUE(session().tapNode("gamestudy_btn_play.png"));
    session().wait(1.05);
    EXPECT_EQ(recordings().size(), 2u) << "the same row tried again";
}

TEST_F(StudyTest, NextAndPreviousWrapWithAPageTurn) {
    struct Case {
        int from;
        const char* button;
        int to;
        TransitionKind kind;
    };
    // The first two cases wrap at either end of the fixture's 40 poems, the other two step inside
    // the range.
    const Case cases[] = {
        {40, "gamestudy_btn_next.png", 1, TransitionKind::PageTurnForward},
        {1, "gamestudy_btn_prev.png", 40, TransitionKind::PageTurnBackward},
        {7, "gamestudy_btn_next.png", 8, TransitionKind::PageTurnForward},
        {7, "gamestudy_btn_prev.png", 6, TransitionKind::PageTurnBackward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        openStudy(c.from);
        int before = effects();
        ASSERT_TRUE(session().tapNode(c.button));
        EXPECT_EQ(effects(), before + 1);
        EXPECT_EQ(transition(), c.kind);
        ASSERT_TRUE(waitForScreen("GameSence401Study"));
        // The old and the new screen have the same name, so the poem's id and its number label
        // show that the page really turned.
        EXPECT_EQ(GameSence401Study::id, c.to);
        EXPECT_TRUE(session().findTouchableNode(std::to_string(c.to)));
    }
}

// The screen left keeps ticking through the transition; its hook must not
// start another row of its poem meanwhile.
TEST_F(StudyTest, NextPreviousAndBackStopTheHookOfTheScreenTheyLeave) {
    for (const char* button :
         {"gamestudy_btn_next.png", "gamestudy_btn_prev.png", "gamestudy_btn_back.png"}) {
        SCOPED_TRACE(button);
        openStudy(1);
        // Kept because study() would find the next screen after the change; below, the pointer
        // only identifies whose hook is asked about.
        GameSence401Study* leaving = study();
        ASSERT_TRUE(platform().scheduler().isScheduled(leaving, "periodic"));
        // Earlier rounds of the loop have already logged recordings, so only the difference
        // counts.
        size_t before = recordings().size();
        ASSERT_TRUE(session().tapNode("gamestudy_btn_play.png"));
        session().wait(1.1);
        ASSERT_EQ(recordings().size(), before + 1) << "auto-play runs";
        ASSERT_TRUE(session().tapNode(button));
        // Asked right after the tap, with no wait between, so the hook must be removed by the
        // button itself and not by the later end of the screen.
        EXPECT_FALSE(platform().scheduler().isScheduled(leaving, "periodic"));
    }
}

TEST_F(StudyTest, BackReturnsToTheQuizOfTheSamePoemWithItsMusic) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        openStudy(1);
        ASSERT_TRUE(session().tapNode("gamestudy_btn_play.png"));
        // Leaves while a recording is playing, so the quiz's music has to take over from it.
        session().wait(1.5);
        int music = count("music", "bgmusic_game401.mp3");
        int before = effects();
        if (byKey) {
            session().key(6);
        } else {
            ASSERT_TRUE(session().tapNode("gamestudy_btn_back.png"));
        }
        EXPECT_EQ(effects(), before + 1);
        EXPECT_EQ(transition(), TransitionKind::FadeDownTiles);
        ASSERT_TRUE(waitForScreen("GameSence401"));
        EXPECT_EQ(GameSence401::id, 1);
        EXPECT_TRUE(GameSence401::changeBgMusic);
        // Exactly one more start: the music comes back, and is not started twice on the way.
        EXPECT_EQ(count("music", "bgmusic_game401.mp3"), music + 1);
    }
}

TEST_F(StudyTest, TheQuizOpensItForItsPoemFromBothStudyButtons) {
    openQuiz(1);
    int before = effects();
    session().tap(61.5f, 7);
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(transition(), TransitionKind::SplitRows);
    ASSERT_TRUE(waitForScreen("GameSence401Study"));
    EXPECT_EQ(GameSence401Study::id, 1);

    // The second button appears with the result, so the quiz has to be solved first. Four lines of
    // five characters make the 20 cells.
    openQuiz(3);
    fillCells(1, 20);
    ASSERT_TRUE(quiz()->isResultShown());
    before = effects();
    ASSERT_TRUE(session().tapNode("game401_gamebtn_study.png"));
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(transition(), TransitionKind::SplitRows);
    ASSERT_TRUE(waitForScreen("GameSence401Study"));
    EXPECT_EQ(GameSence401Study::id, 3);
}

}  // namespace
