/*
 * Follows the highlighted line of a poem while its clip plays, is paused, sought, looped or has no
 * usable times. The clip position is read from the running reader and compared with the start
 * times in the table, frame by frame or after waits worked out from those times. The waits depend
 * on both clips lasting 2 seconds: a longer clip or other starts would need them worked out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reader/recited_line_fixture.h"

namespace {

// The fixture's two recitations with recorded line starts: two lines each,
// a 2-second clip.
struct Recited {
    const char* screen;
    std::shared_ptr<stage::Scene> (*open)(int poem);
    const char* pausePicture;
    const char* playPicture;
    const char* playModeKey;
    std::vector<std::string> lines;
    std::vector<float> starts;
};

// The lines and starts repeat what the fixture's data holds and must be changed along with it. The
// lines of a poem must differ, as a lit line is recognised by its text.
const std::vector<Recited> kRecited = {
    {"Game120DetailSence",
     Game120DetailSence::createScene,
     "game120_detail_btn_pause.png",
     "game120_detail_btn_play.png",
     "game120_user_selected_play_type",
     {"床前明月光，疑是地上霜。", "举头望明月，低头思故乡。"},
     {0.5f, 1.2f}},
    {"Game630DetailSence",
     Game630DetailSence::createScene,
     "game630_detail_btn_pause.png",
     "game630_detail_btn_play.png",
     "game630_user_selected_play_type",
     {"春眠不觉晓，处处闻啼鸟。", "夜来风雨声，花落知多少。"},
     {0.6f, 1.3f}},
};

// The reader's hook runs every 0.1 s, in frames of 0.025 s.
constexpr float kLatest = 0.1f + 0.025f + 1e-3f;

class RecitedLineTest : public RecitedLineFixture {
  protected:
    // The play mode is stored before the scene is created, so the reader finds it when it opens.
    // With mode 1 the clip is recited again in place.
    void openRecited(const Recited& r, int playMode = 0) {
        startToMenu();
        settings().setIntegerForKey(r.playModeKey, playMode);
        platform().director().replaceScene(r.open(1));
        session().frame();
        ASSERT_TRUE(waitForScreen(r.screen));
    }
    // The top of the poem label's line `n` (0-based, an empty line between
    // two) in its container: lines of 1.25 em, drawn at the label's scale.
    float lineTop(int n) {
        stage::Label* poem = poemLabel();
        float lineHeight = poem->getFontSize() * 1.25f * poem->getScaleY();
        return poem->getBoundingBox().maxY() - 2 * float(n) * lineHeight;
    }
};

TEST_F(RecitedLineTest, TheLineBeingRecitedIsLitOverItsPlaceUntilTheClipEnds) {
    for (const Recited& r : kRecited) {
        SCOPED_TRACE(r.screen);
        openRecited(r);
        ASSERT_NE(poemLabel(), nullptr);
        const stage::Color3B ink = poemLabel()->getColor();
        int shown = -1;
        // The position turns negative when the clip ends, which ends the loop; each pass advances
        // one frame.
        while (clipTime() >= 0) {
            float t = clipTime();
            int line = -1;
            for (size_t i = 0; i < r.lines.size(); ++i) {
                // Starts from -1, so a match at index i adds i + 1 and leaves i; a text that
                // matches nothing leaves -1.
                line += litText() == r.lines[i] ? int(i) + 1 : 0;
            }
            if (litLine() == nullptr) {
                line = -1;
            }
            if (line != shown) {
                // Demands the lines in order, none skipped. It also fails when the light goes out
                // between two lines, since -1 can't equal shown + 1, and so keeps a negative index
                // from the lookups below.
                ASSERT_EQ(line, shown + 1) << "at " << t;
                // Lit within one hook of its start, never before it.
                EXPECT_GE(t, r.starts[size_t(line)] - 1e-3f);
                EXPECT_LE(t, r.starts[size_t(line)] + kLatest);
                stage::Label* lit = litLine();
                EXPECT_NE(lit->getColor(), ink);
                EXPECT_EQ(lit->getFontSize(), poemLabel()->getFontSize());
                // The lit label has to cover its line in the poem: the same top, middle and font
                // size, within half a unit.
                EXPECT_NEAR(lit->getBoundingBox().maxY(), lineTop(line), 0.5);
                EXPECT_NEAR(lit->getBoundingBox().midX(), poemLabel()->getBoundingBox().midX(),
                            0.5);
                EXPECT_TRUE(litOnscreen());
                shown = line;
            }
            if (shown < 0) {
                EXPECT_EQ(litLine(), nullptr) << "nothing is lit before the first line, at " << t;
            }
            session().frame();
        }
        // Without this, a clip that ended early or lit nothing would pass the loop.
        EXPECT_EQ(shown, int(r.lines.size()) - 1);
        session().wait(0.2);
        EXPECT_EQ(litLine(), nullptr) << "a finished recitation lights nothing";
        // Played again from its end: from the first line again.
        ASSERT_TRUE(session().tapNode(r.playPicture));
        // 0.5 + 0.126 s for the anthology: the first line is lit by then and the second, at 1.2 s,
        // still to come.
        session().wait(r.starts[0] + kLatest);
        EXPECT_EQ(litText(), r.lines[0]);
        stop();
    }
}

TEST_F(RecitedLineTest, PauseHoldsTheLitLineAndASeekMovesIt) {
    for (const Recited& r : kRecited) {
        SCOPED_TRACE(r.screen);
        openRecited(r);
        session().wait(r.starts[1] + kLatest);
        ASSERT_EQ(litText(), r.lines[1]);
        ASSERT_TRUE(session().tapNode(r.pausePicture));
        // Longer than the whole clip: had it gone on playing, it would have ended by now and the
        // line would be dark.
        session().wait(3);
        EXPECT_EQ(litText(), r.lines[1]) << "paused, the line stays lit";
        // Back to the start with the slider: nothing lit, then the first line.
        seekWithSlider(0);
        session().wait(0.2);
        // Still paused, so waiting does not carry the clip to its first line.
        EXPECT_LT(clipTime(), r.starts[0]);
        EXPECT_EQ(litLine(), nullptr);
        ASSERT_TRUE(session().tapNode(r.playPicture));
        session().wait(r.starts[0] + kLatest);
        EXPECT_EQ(litText(), r.lines[0]);
        // Forward into the second line.
        seekWithSlider(0.8f);
        // 0.8 of 2 s is 1.6 s, past both second starts of 1.2 and 1.3 s, and this wait still ends
        // before the clip does.
        session().wait(kLatest);
        EXPECT_EQ(litText(), r.lines[1]);
        stop();
    }
}

TEST_F(RecitedLineTest, LoopOneLightsTheFirstLineAgainInTheSameReader) {
    for (const Recited& r : kRecited) {
        SCOPED_TRACE(r.screen);
        openRecited(r, 1);
        auto* first = screen<PoemReaderSence>();
        // Runs 0.2 s past the end of the first recitation, which falls before the first line of
        // the second.
        session().wait(2.2);
        ASSERT_TRUE(waitForScreen(r.screen));
        // A new reader would light its lines as well; the same pointer shows that the clip was
        // restarted without a change of scene.
        ASSERT_EQ(screen<PoemReaderSence>(), first) << "recited again in place";
        EXPECT_EQ(clipPlays().size(), 2u);
        float t = clipTime();
        ASSERT_GE(t, 0);
        if (t < r.starts[0]) {
            EXPECT_EQ(litLine(), nullptr);
        }
        // The time already played is taken off: with t at 0.2 s the anthology waits 1.326 - 0.2 =
        // 1.126 s.
        session().wait(r.starts[1] + kLatest - t);
        EXPECT_EQ(litText(), r.lines[1]);
        stop();
    }
}

// Poem 2 has no recorded times; poem 3's are for three lines, it has two.
TEST_F(RecitedLineTest, WithoutTimesForItsLinesNoLineIsLit) {
    for (int poem : {2, 3}) {
        SCOPED_TRACE(poem);
        startToMenu();
        platform().director().replaceScene(Game120DetailSence::createScene(poem));
        session().frame();
        ASSERT_TRUE(waitForScreen("Game120DetailSence"));
        // The loop below would be skipped without a running clip, and the test would pass without
        // having looked at a frame.
        ASSERT_GE(clipTime(), 0);
        while (clipTime() >= 0) {
            session().frame();
            ASSERT_EQ(litLine(), nullptr) << "at " << clipTime();
        }
        stop();
    }
}

}  // namespace
