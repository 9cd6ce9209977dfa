/*
 * Boots the app, puts a poem's recitation screen on show, and works it with touches, a key and
 * stepped frames. What it checks is read back from the running scene (pictures, labels,
 * positions), from the stored settings and from the log of music plays. That log also holds music
 * from before the screen was up, so open() must come before playsSinceOpen(), which cuts the log
 * at the mark open() left. Rows are counted from 1: title, author, then four lines of verse. run()
 * steps the frames and checks in each one that the lit row matches the recording being played.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_util.h"
#include "platform/media/sound_player.h"
#include "platform/ui/scroll_view.h"
#include "recite/recite_fixture.h"

using namespace stage;

namespace {

// Indexed by row - 1: row 1 is the title and row 6 the last line, so row 4 gives "content2", the
// second line of the poem.
const char* const kRowParts[] = {"title", "author", "content1", "content2", "content3", "content4"};

// Adds to the poem fixture the helpers that speak in rows, and the mark that separates earlier
// music from the plays under test.
class RecitationScreenTest : public ReciteFixture {
  protected:
    GameSence51* recitation() { return screen<GameSence51>(); }

    // The row must be 1 to 6, since it indexes kRowParts without a check. Poem 7, row 3 gives
    // game51_shi_7_content1.mp3.
    std::string recording(int poem, int row) {
        return "game51_shi_" + std::to_string(poem) + "_" + kRowParts[row - 1] + ".mp3";
    }
    std::vector<std::string> recordings(int poem, std::vector<int> rows) {
        std::vector<std::string> files;
        for (int r : rows) {
            files.push_back(recording(poem, r));
        }
        return files;
    }
    // Music plays since the screen was opened.
    std::vector<std::string> playsSinceOpen() {
        // Held in a local so that both iterators below belong to the same vector; musicPlays()
        // returns a new one on each call.
        std::vector<std::string> all = musicPlays();
        return std::vector<std::string>(all.begin() + long(openedAt_), all.end());
    }
    void open(int poem) {
        // The mark is taken once the screen is up, so the menu's own music lies before it. Opening
        // another poem moves the mark.
        openPoem(poem);
        openedAt_ = musicPlays().size();
    }

    std::vector<Sprite*> rowBackgrounds() {
        // Matching the start of the name finds a row whether its picture is the plain or the lit
        // one. The sprites come in the order of the scene walk, and the callers take that as row
        // order.
        return all<Sprite>(
            [](Sprite& s) { return s.getPictureName().rfind("game51_game_shi_row_bg", 0) == 0; });
    }
    // The lit rows, 1-based.
    std::vector<int> litRows() {
        std::vector<int> lit;
        auto rows = rowBackgrounds();
        // The index in the walk plus one is the row number, so an unlit screen gives an empty list
        // and a lit second line gives {4}.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->getPictureName() == "game51_game_shi_row_bg_light.png") {
                lit.push_back(int(i) + 1);
            }
        }
        return lit;
    }
    void tapRow(int row) {
        // The centre is turned from pixels into percent of the window, so the same helper works in
        // windows of other sizes.
        Vec2 p = percentOf(node_query::centre(*rowBackgrounds()[size_t(row - 1)]));
        session().tap(p.x, p.y);
    }
    void tapStartPause() {
        // The button has one of two pictures at a time. If the start picture takes the tap, the ||
        // ends there and the pause picture it may have changed to is not tapped as well.
        ASSERT_TRUE(session().tapNode("game51_btn_start.png") ||
                    session().tapNode("game51_btn_pause.png"));
    }
    std::string face() {
        // The picture that can be touched tells the state: pause while the rows are played one
        // after another, start otherwise.
        return session().findTouchableNode("game51_btn_pause.png") ? "pause" : "start";
    }
    // Runs `seconds`; every frame, a playing recording has its row lit alone.
    void run(double seconds, int poem) {
        // The small slack keeps rounding in the summed frame times from adding one more frame at
        // the end.
        for (double t = 0; t < seconds - 1e-9; t += AppSession::kFrame) {
            session().frame();
            // Frames without sound are not checked, so a row may stay lit after its recording
            // ended or when it could not be played.
            if (platform().sound().isBackgroundMusicPlaying()) {
                // The newest entry in the log is taken as the recording now sounding.
                std::string playing = musicPlays().back();
                int row = 0;
                for (int r = 1; r <= 6; ++r) {
                    // Finds the row by trying its six file names; 0 is left if the file belongs to
                    // another poem or is no recitation at all.
                    row = recording(poem, r) == playing ? r : row;
                }
                ASSERT_NE(row, 0) << playing;
                EXPECT_EQ(litRows(), std::vector<int>{row});
            }
        }
    }

    // Window x and y in % of a label's anchor point.
    Vec2 place(const Label* l) { return percentOf(node_query::centre(*l)); }

    // Number of music plays logged when open() finished.
    size_t openedAt_ = 0;
};

TEST_F(RecitationScreenTest, StoresThePoemOnEveryBuild) {
    open(7);
    EXPECT_EQ(settings().getIntegerForKey("itemId_game51"), 7);
    // Turning the page must store the new number too, not just the first opening.
    ASSERT_TRUE(session().tapNode("game51_btn_next.png"));
    ASSERT_TRUE(waitForScreen("GameSence51"));
    EXPECT_EQ(settings().getIntegerForKey("itemId_game51"), 8);
}

TEST_F(RecitationScreenTest, EverySyllableSitsAboveItsCharacter) {
    open(1);
    auto characters = labelsOfSize(70);
    auto syllables = labelsOfSize(36);
    // Title 3, author 2, four lines of 6.
    ASSERT_EQ(characters.size(), 29u);
    ASSERT_EQ(syllables.size(), characters.size());
    // Pieces per row, punctuation included: 3 + 2 + 4 * 6 makes the 29 labels asserted above.
    const int counts[] = {3, 2, 6, 6, 6, 6};
    size_t i = 0;
    for (int row = 1; row <= 6; ++row) {
        SCOPED_TRACE(row);
        // i runs on over the rows, while k starts at 1 in each row, as getWidthPercent counts.
        for (int k = 1; k <= counts[row - 1]; ++k, ++i) {
            Vec2 c = place(characters[i]), p = place(syllables[i]);
            EXPECT_NEAR(c.x, GameSence51::getWidthPercent(row, counts[row - 1], k), 0.01);
            EXPECT_NEAR(p.x, c.x, 0.01);
            // Rows are 10 % of the height apart, from 80.5 for the title down to 30.5 for row 6. A
            // syllable sits 4 % higher than its character.
            EXPECT_NEAR(c.y, 80.5 - 10 * (row - 1), 0.01);
            EXPECT_NEAR(p.y, 84.5 - 10 * (row - 1), 0.01);
            EXPECT_EQ(characters[i]->getColor(), Color3B::black());
            EXPECT_EQ(syllables[i]->getColor(), (Color3B{0, 112, 243}));
            EXPECT_EQ(characters[i]->getFontName(), "Arial");
        }
    }
    // Index 3 is the first character of the author, right after the three of the title.
    EXPECT_EQ(characters[3]->getString(), "李");
    EXPECT_EQ(syllables[3]->getString(), "lǐ");
    // Title and author fill indexes 0 to 4, so 10 is the sixth piece of the first line, its comma.
    EXPECT_EQ(characters[10]->getString(), "，");
    EXPECT_EQ(syllables[10]->getString(), "") << "the mark has the empty syllable";
    EXPECT_NEAR(place(characters[10]).x, 88.5, 0.01);
}

TEST_F(RecitationScreenTest, ATenCharacterTitleEndsAtNinetyOneAndLongLinesHaveEight) {
    open(2);
    auto characters = labelsOfSize(70);
    // Ten for the title, two for the author and four lines of seven characters and a mark: 44
    // labels.
    ASSERT_EQ(characters.size(), 10u + 2 + 4 * 8);
    EXPECT_EQ(characters[9]->getString(), "陵");
    EXPECT_NEAR(place(characters[9]).x, 91, 0.01);
    // The first line starts at index 12, so 12 + 7 is its eighth and last piece.
    EXPECT_NEAR(place(characters[12 + 7]).x, 94.5, 0.01);
    EXPECT_EQ(characters[12 + 7]->getString(), "，");
}

TEST_F(RecitationScreenTest, PinyinOfAnotherCountIsPlacedByItsOwnCount) {
    open(7);  // its first line's pinyin lacks the piece over the comma
    auto syllables = labelsOfSize(36);
    auto characters = labelsOfSize(70);
    ASSERT_EQ(characters.size(), 3u + 2 + 24);
    // One syllable fewer than characters: the first line has 5 where its text has 6.
    ASSERT_EQ(syllables.size(), 3u + 2 + 5 + 18);
    // Indexes 5 to 9 are the five syllables of the first line, after title and author.
    for (size_t k = 5; k < 10; ++k) {
        EXPECT_EQ(place(syllables[k]).x, 0) << "five pieces have no place in a line row";
        // The height still follows the row: 84.5 - 10 * 2 for row 3. Just the x depends on the
        // count.
        EXPECT_NEAR(place(syllables[k]).y, 64.5, 0.01);
    }
    // Index 10 opens the second line here, because the first one took five labels instead of six.
    EXPECT_NEAR(place(syllables[10]).x, 21.5, 0.01) << "line 2 is whole again";
}

TEST_F(RecitationScreenTest, NothingPlaysUntilTouched) {
    open(1);
    EXPECT_TRUE(audio("music", "stop").size() >= 1) << "the menu's music is stopped";
    EXPECT_FALSE(platform().sound().isBackgroundMusicPlaying());
    // Three seconds of frames give a recording that started by itself time to show up in the log.
    run(3, 1);
    EXPECT_TRUE(playsSinceOpen().empty());
    EXPECT_TRUE(litRows().empty());
    EXPECT_EQ(face(), "start");
}

TEST_F(RecitationScreenTest, ATouchedRowPlaysItsRecordingOnceAndLightsIt) {
    open(1);
    int before = effects();
    tapRow(4);
    EXPECT_EQ(playsSinceOpen(), recordings(1, {4}));
    // The recording is started without looping, so it ends by itself and the row stays a single
    // play.
    EXPECT_FALSE(audio("music", "play").back().loop);
    EXPECT_EQ(litRows(), std::vector<int>{4});
    // Touching a row makes no click, unlike the page and back buttons.
    EXPECT_EQ(effects(), before);
    run(4, 1);
    // Four more seconds bring neither a repeat nor the next row: a touched row does not start the
    // walk.
    EXPECT_EQ(playsSinceOpen(), recordings(1, {4}));
    // The light moves: row 4 must be dark again once row 1 is touched.
    tapRow(1);
    EXPECT_EQ(litRows(), std::vector<int>{1});
}

TEST_F(RecitationScreenTest, StartWalksTheSixRowsThenTheTitleAgain) {
    open(1);
    tapStartPause();
    EXPECT_EQ(face(), "pause");
    run(16, 1);
    auto plays = playsSinceOpen();
    ASSERT_GE(plays.size(), 7u);
    // The run may have got past the seventh play, so the list is cut there before comparing; the
    // seventh shows the wrap to the title.
    plays.resize(7);
    EXPECT_EQ(plays, recordings(1, {1, 2, 3, 4, 5, 6, 1}));
}

TEST_F(RecitationScreenTest, PauseDuringLineTwoAndResumeReplaysLineTwo) {
    open(1);
    tapStartPause();
    // Steps in quarter seconds until the fourth play, which is row 4, line two of the verse.
    while (playsSinceOpen().size() < 4) {
        run(0.25, 1);
    }
    // Goes on a little so that the pause falls inside the recording and not on its first frame.
    run(0.5, 1);
    ASSERT_EQ(playsSinceOpen(), recordings(1, {1, 2, 3, 4}));
    ASSERT_TRUE(platform().sound().isBackgroundMusicPlaying());
    tapStartPause();
    EXPECT_FALSE(platform().sound().isBackgroundMusicPlaying());
    EXPECT_EQ(face(), "start");
    run(3, 1);
    EXPECT_EQ(playsSinceOpen().size(), 4u);
    tapStartPause();
    // Resuming starts the stopped row from its beginning, so row 4 is logged a second time before
    // row 5.
    run(1.1, 1);
    EXPECT_EQ(playsSinceOpen(), recordings(1, {1, 2, 3, 4, 4}));
}

TEST_F(RecitationScreenTest, TouchingLineThreeWhileAutoPlayingPlaysItThenStartGoesOnFromIt) {
    open(1);
    tapStartPause();
    // Long enough for the title and the author to have started, but not the first line.
    run(2.3, 1);
    ASSERT_EQ(playsSinceOpen(), recordings(1, {1, 2}));
    tapRow(5);
    // A touch on a row ends the automatic walk, which the button shows by going back to start.
    EXPECT_EQ(face(), "start");
    EXPECT_EQ(playsSinceOpen(), recordings(1, {1, 2, 5}));
    run(4, 1);
    EXPECT_EQ(playsSinceOpen(), recordings(1, {1, 2, 5}));
    tapStartPause();
    // The walk resumes at the touched row 5 and goes on to 6, not at row 3 where the touch broke
    // in.
    run(3.5, 1);
    EXPECT_EQ(playsSinceOpen(), recordings(1, {1, 2, 5, 5, 6}));
}

TEST_F(RecitationScreenTest, AMissingRecordingStopsAutoPlayAtItsRowAndStartTriesItAgain) {
    open(2);  // no recordings at all
    tapStartPause();
    // More than enough time for several rows, yet one try is logged: the walk does not skip over a
    // row that fails.
    run(7.1, 2);
    EXPECT_EQ(playsSinceOpen(), recordings(2, {1}));
    EXPECT_EQ(litRows(), std::vector<int>{1});
    EXPECT_FALSE(screen<GameSence51>()->playback().isAutoPlaying());
    // The row is kept as the place to resume, so start asks for row 1 again, not row 2.
    tapStartPause();
    run(1.1, 2);
    EXPECT_EQ(playsSinceOpen(), recordings(2, {1, 1}));
}

TEST_F(RecitationScreenTest, NextAndPreviousTurnThePageAndWrapAround) {
    struct Case {
        int from;
        const char* button;
        int to;
        TransitionKind kind;
    };
    // The first two cases cross the ends of the 45 poems, the other two step inside them. The wrap
    // keeps the direction of the button: 45 to 1 still turns forward.
    const Case cases[] = {
        {45, "game51_btn_next.png", 1, TransitionKind::PageTurnForward},
        {1, "game51_btn_prev.png", 45, TransitionKind::PageTurnBackward},
        {7, "game51_btn_next.png", 8, TransitionKind::PageTurnForward},
        {7, "game51_btn_prev.png", 6, TransitionKind::PageTurnBackward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.button);
        open(c.from);
        int before = effects();
        ASSERT_TRUE(session().tapNode(c.button));
        EXPECT_EQ(effects(), before + 1);
        // The new number and the transition are set by the tap itself, so they are read before
        // waiting for the screen.
        EXPECT_EQ(GameSence51::id, c.to);
        EXPECT_EQ(platform().director().transitionKind(), c.kind);
        ASSERT_TRUE(waitForScreen("GameSence51"));
        EXPECT_EQ(settings().getIntegerForKey("itemId_game51"), c.to);
        stop();
    }
}

TEST_F(RecitationScreenTest, LeavingStopsTheHook) {
    open(1);
    tapStartPause();
    // The page is turned right after start, before the first row has been logged.
    ASSERT_TRUE(session().tapNode("game51_btn_next.png"));
    // Both screens tick through the page turn; the old one plays no row.
    session().wait(1.5);
    EXPECT_EQ(session().screenName(), "GameSence51");
    // The mark is still that of the first opening, so a play by either screen would show here.
    EXPECT_TRUE(playsSinceOpen().empty());
}

TEST_F(RecitationScreenTest, TwoTouchesOnNextInOneFrameSkipNoPoem) {
    open(1);
    // Sent as raw events in window pixels, not percent, with no frame stepped between the two
    // touches.
    Vec2 p = node_query::centre(*session().findTouchableNode("game51_btn_next.png"));
    auto& events = platform().events();
    Node* root = platform().director().getRunningScene();
    events.touchBegan(root, 41, p);
    events.touchEnded(41, p);
    // Another touch id makes this a second touch of its own. Were both obeyed, the poem would be 3
    // and not 2.
    events.touchBegan(root, 42, p);
    events.touchEnded(42, p);
    ASSERT_TRUE(waitForScreen("GameSence51"));
    EXPECT_EQ(GameSence51::id, 2);
    EXPECT_EQ(settings().getIntegerForKey("itemId_game51"), 2);
}

TEST_F(RecitationScreenTest, BackReturnsToTheListAtThisPoemLeavingTheRecordingOn) {
    open(7);
    tapRow(3);
    ASSERT_TRUE(platform().sound().isBackgroundMusicPlaying());
    int before = effects();
    ASSERT_TRUE(session().tapNode("game51_btn_back.png"));
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(platform().director().transitionKind(), TransitionKind::FadeDownTiles);
    ASSERT_TRUE(waitForScreen("Game51GateSence"));
    EXPECT_EQ(Game51GateSence::itemNo, 7);
    auto stops = audio("music", "stop");
    // The last play must be the list's music and the one before it the recording of row 3.
    auto plays = audio("music", "play");
    EXPECT_EQ(plays.back().file, "bgmusic_game51_gate.mp3");
    // The recording played on until the list started its music.
    EXPECT_GE(stops.back().t, plays[plays.size() - 2].t);
    EXPECT_EQ(plays[plays.size() - 2].file, "game51_shi_7_content1.mp3");
    // The stop falls at the same moment as the list's music starts, not at the tap on the back
    // button.
    EXPECT_NEAR(stops.back().t, plays.back().t, 1e-9);
}

TEST_F(RecitationScreenTest, BackKeyDoesTheSame) {
    open(45);
    // The key leads to the list just as the button does, here with the last poem.
    session().key(6);
    ASSERT_TRUE(waitForScreen("Game51GateSence"));
    EXPECT_EQ(Game51GateSence::itemNo, 45);
}

TEST_F(RecitationScreenTest, DescriptionShowsHeadingsTextAndFullPoemFromTheTop) {
    open(1);
    // The heading at the start of the text tells this label from the characters, syllables and
    // number.
    auto described = all<Label>([](Label& l) { return l.getString().rfind("\n【简介】", 0) == 0; });
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described[0]->getString(),
              "\n【简介】\n静夜思的简介。\n\n【原文】\n床前明月光，\n疑是地上霜。\n举头望明月，\n低"
              "头思故乡。");
    // Twice the size of the scrolled container, 445 by 1000, in both directions.
    EXPECT_EQ(described[0]->getDimensions(), Size(890, 2000));
    EXPECT_EQ(described[0]->getFontSize(), 40);
    auto views = all<ScrollView>();
    ASSERT_EQ(views.size(), 1u);
    ScrollView* view = views[0];
    EXPECT_EQ(view->getContentSize(), Size(445, 150));
    EXPECT_EQ(view->getInnerContainerSize(), Size(445, 1000));
    // The view shows 150 of 1000 units, and y grows upwards, so 150 - 1000 = -850 puts the top of
    // the text in sight.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -850));
    EXPECT_FALSE(view->isSwallowTouches());
    Rect box = view->worldBoundingBox();
    // The usual test window is 480 by 800, so the left edge is near 24.96 and the lower one at 16.
    EXPECT_NEAR(box.minX(), 480 * 0.052, 0.01);
    EXPECT_NEAR(box.minY(), 800 * 0.02, 0.01);
    // The top of the text is at the top of the view.
    EXPECT_NEAR(described[0]->worldBoundingBox().maxY(), box.maxY(), 0.5);
}

}  // namespace

namespace {

TEST_F(RecitationScreenTest, LayoutStretchesWithTheWindow) {
    // Starts the app with its own window size, which open() has no way to pass. Against 480 by 800
    // the factors are 1.875 across and 2 up, and they recur in the scales below.
    start(fixtureDir(), kEpoch, 900, 1600);
    ASSERT_TRUE(waitForScreen("MenuSence"));
    platform().director().replaceScene(GameSence51::createScene(1));
    ASSERT_TRUE(waitForScreen("GameSence51"));
    auto rows = rowBackgrounds();
    ASSERT_EQ(rows.size(), 6u);
    for (int r = 1; r <= 6; ++r) {
        Sprite* row = rows[size_t(r - 1)];
        EXPECT_NEAR(row->getPosition().x, 900 * 0.515, 0.01);
        // Row 1 lies at 82 % of 1600, which is 1312, and row 6 at 32 %, which is 512.
        EXPECT_NEAR(row->getPosition().y, 1600 * (82 - 10 * (r - 1)) / 100.0, 0.01);
        EXPECT_FLOAT_EQ(row->getScaleX(), 1.875f * 0.83f);
        EXPECT_FLOAT_EQ(row->getScaleY(), 2 * 0.5f);
    }
    struct Button {
        const char* picture;
        float x;
    };
    // The four buttons share height, scale and layer; just their x differs.
    for (const Button& b :
         {Button{"game51_btn_back.png", 13.5f}, Button{"game51_btn_start.png", 36.5f},
          Button{"game51_btn_prev.png", 60.5f}, Button{"game51_btn_next.png", 85.5f}}) {
        SCOPED_TRACE(b.picture);
        auto* s = dynamic_cast<Sprite*>(session().findTouchableNode(b.picture));
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->getPosition().x, 900 * b.x / 100, 0.01);
        EXPECT_NEAR(s->getPosition().y, 1600 * 0.245, 0.01);
        EXPECT_FLOAT_EQ(s->getScaleX(), 1.875f * 0.85f);
        EXPECT_FLOAT_EQ(s->getScaleY(), 2 * 0.85f);
        EXPECT_EQ(s->getLocalZOrder(), 1);
    }
    auto board =
        all<Sprite>([](Sprite& s) { return s.getPictureName() == "game51_game_shi_bg.png"; });
    ASSERT_EQ(board.size(), 1u);
    EXPECT_FLOAT_EQ(board[0]->getScaleX(), 1.875f * 1.6f);
    EXPECT_FLOAT_EQ(board[0]->getScaleY(), 2 * 1.2f);
    auto number =
        all<Label>([](Label& l) { return l.getString() == "1" && l.getFontSize() == 30; });
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(number[0]->getFontName(), "fonts/huawenyuanti.ttf");
    EXPECT_EQ(number[0]->getColor(), Color3B::white());
    EXPECT_NEAR(number[0]->getPosition().x, 900 * 0.515, 0.01);
    EXPECT_NEAR(number[0]->getPosition().y, 1600 * 0.88, 0.01);
    EXPECT_FLOAT_EQ(number[0]->getScaleX(), 1.875f * 0.5f);
    auto describedOn =
        all<Sprite>([](Sprite& s) { return s.getPictureName() == "game51_des_bg.png"; });
    ASSERT_EQ(describedOn.size(), 1u);
    EXPECT_NEAR(describedOn[0]->getPosition().x, 900 * 0.5, 0.01);
    EXPECT_NEAR(describedOn[0]->getPosition().y, 1600 * 0.11, 0.01);
    EXPECT_FLOAT_EQ(describedOn[0]->getScaleX(), 1.875f * 1.13f);
    EXPECT_FLOAT_EQ(describedOn[0]->getScaleY(), 2 * 0.55f);
    auto background =
        all<Sprite>([](Sprite& s) { return s.getPictureName() == "game51_gamebg.png"; });
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0]->getLocalZOrder(), -1);
    EXPECT_NEAR(board[0]->getPosition().y, 1600 * 0.56, 0.01);
    auto characters = labelsOfSize(70);
    auto syllables = labelsOfSize(36);
    ASSERT_EQ(characters.size(), syllables.size());
    // Poem 1 has as many syllables as characters, so equal indexes are a pair and must share their
    // x.
    for (size_t i = 0; i < characters.size(); ++i) {
        EXPECT_FLOAT_EQ(characters[i]->getPosition().x, syllables[i]->getPosition().x);
    }
    auto views = all<ScrollView>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->getContentSize(), Size(445 * 1.875f, 150 * 2));
    // The scroll offset stretches with the height: -850 * 2 = -1700 still shows the top.
    EXPECT_EQ(views[0]->getInnerContainerPosition(), Vec2(0, -850 * 2));
    // A touch on a row still finds it.
    tapRow(6);
    EXPECT_EQ(litRows(), std::vector<int>{6});
}

}  // namespace

namespace {

TEST_F(RecitationScreenTest, RecordingsPlayWithSoundSwitchedOffAndTheListStaysSilent) {
    // The switch is a static that later tests share. The destructor turns it on again even when an
    // ASSERT leaves the test early.
    struct SoundOff {
        SoundOff() { GameUtil::isSoundOpen = false; }
        ~SoundOff() { GameUtil::isSoundOpen = true; }
    } off;
    open(1);
    tapRow(2);
    // The recording ignores the switch, which silences the list's music below.
    EXPECT_EQ(playsSinceOpen(), recordings(1, {2}));
    session().key(6);
    ASSERT_TRUE(waitForScreen("Game51GateSence"));
    EXPECT_EQ(playsSinceOpen(), recordings(1, {2})) << "no list music while sound is off";
}

TEST_F(RecitationScreenTest, ScaleOnceSetsTheScaleAndPulses) {
    open(1);
    auto* next = dynamic_cast<Sprite*>(session().findTouchableNode("game51_btn_next.png"));
    ASSERT_NE(next, nullptr);
    recitation()->scaleOnce(next, 0.5f);
    // The given scale is set at once, before a frame has passed, whatever scale the button had.
    EXPECT_FLOAT_EQ(next->getScaleX(), 0.5f);
    session().wait(0.05);
    // About 0.05 s in, the pulse is near its peak, a fifth above the base: 0.5 * 1.2 = 0.6. After
    // 0.15 s it is back at 0.5.
    EXPECT_NEAR(next->getScaleX(), 0.6f, 0.01);
    session().wait(0.1);
    EXPECT_FLOAT_EQ(next->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(next->getScaleY(), 0.5f);
}

}  // namespace
