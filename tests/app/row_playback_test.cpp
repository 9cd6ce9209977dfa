/*
 * Walks six recordings on frames run by hand and judges the result by the audio log, the lit row
 * and the button's face. The button merely switches the walk on or off; a hook once a second calls
 * autoPlayStep, which starts the next row when the previous recording is over. A row touch plays
 * its row at once and ends the walk. After a pause, each start steps back one row until a row
 * touch clears the pause.
 */
#include "app/row_playback.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/sound_player.h"
#include "platform/media/texture_cache.h"
#include "platform/scene/sprite.h"
#include "support/platform_fixture.h"

using namespace stage;

namespace {

// Six rows 80 px apart and a start/pause button on a bare scene, the
// recordings of fixture poem 1 (0.9, 0.7, 1.4, 1.9, 1.4 and 1.4 s), and the
// hook every second as a screen schedules it.
class RowPlaybackTest : public PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        RowPlayback::Rows rows;
        const char* suffixes[] = {"title",    "author",   "content1",
                                  "content2", "content3", "content4"};
        for (int r = 1; r <= RowPlayback::kRows; ++r) {
            auto node = Node::create();
            node->setContentSize(Size(400, 70));
            node->setPosition(rowCentre(r));
            // The scene owns the nodes and the playback gets bare pointers. Rows count from 1 and
            // the arrays from 0, hence the r - 1.
            rows.nodes[size_t(r - 1)] = scene_->add(std::move(node));
            rows.recordings[size_t(r - 1)] =
                std::string("game51_shi_1_") + suffixes[r - 1] + ".mp3";
        }
        rows.light = [this](int row) { lit_ = row; };
        // Copied before the rows are moved into the playback, because the tests need the file
        // names afterwards.
        recordings_ = rows.recordings;
        playback_.setRows(std::move(rows));

        auto& textures = platform().textures();
        startFace_ = textures.addImage("game51_btn_start.png");
        pauseFace_ = textures.addImage("game51_btn_pause.png");
        button_ = scene_->add(Sprite::createWithTexture(startFace_));
        button_->setPosition(kButton);
        playback_.setButton({button_, startFace_, pauseFace_});
        scene_->schedule([this](float) { playback_.autoPlayStep(); }, 1.0f, "hook");
    }

    // Row 1 is centred at y 660 and row 6 at 260. Nodes are 70 high at a pitch of 80, which leaves
    // 10 px between neighbours that belong to no row.
    static Vec2 rowCentre(int row) { return Vec2(240, 660 - 80 * float(row - 1)); }

    // Runs `seconds` of frames; every frame, a playing recording must be the
    // row that is lit.
    void run(double seconds) {
        // The small margin keeps rounding in the sum from adding a frame. With frames of 0.025 s,
        // run(1.01) makes 41 frames and so ends just past a one-second tick.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            frames(1);
            if (platform().sound().isBackgroundMusicPlaying()) {
                ASSERT_FALSE(musicPlays().empty());
                EXPECT_EQ(recordings_[size_t(lit_ - 1)], musicPlays().back()) << "at " << t;
            }
        }
    }

    // Takes plays in the order they were asked for. A play of a missing file is logged too, which
    // the missing-recording test relies on.
    std::vector<std::string> musicPlays() const {
        std::vector<std::string> files;
        for (const auto& e : platform_->audioLog().entries()) {
            if (e.channel == "music" && e.op == "play") {
                files.push_back(e.file);
            }
        }
        return files;
    }
    std::vector<std::string> rowsPlayed(std::vector<int> rows) const {
        std::vector<std::string> files;
        for (int r : rows) {
            files.push_back(recordings_[size_t(r - 1)]);
        }
        return files;
    }
    int effects() const {
        int n = 0;
        for (const auto& e : platform_->audioLog().entries()) {
            n += e.channel == "effect" && e.op == "play" && e.file == "ef_btn.mp3";
        }
        return n;
    }
    bool startPause() { return playback_.touchStartPause(kButton); }
    const std::string& face() const { return button_->getPictureName(); }

    inline static const Vec2 kButton{100, 150};
    RowPlayback playback_;
    std::array<std::string, RowPlayback::kRows> recordings_;
    int lit_ = 0;
    Sprite* button_ = nullptr;
    Texture* startFace_ = nullptr;
    Texture* pauseFace_ = nullptr;
};

TEST_F(RowPlaybackTest, NothingPlaysUntilARowOrStartIsTouched) {
    run(3);
    EXPECT_TRUE(musicPlays().empty());
    EXPECT_FALSE(playback_.isAutoPlaying());
    EXPECT_EQ(lit_, 0);
    // A touch outside the rows and the button is refused by both calls and changes nothing, so the
    // caller can tell whether it was used.
    EXPECT_FALSE(playback_.touchRow(Vec2(5, 5)));
    EXPECT_FALSE(playback_.touchStartPause(Vec2(5, 5)));
    EXPECT_EQ(effects(), 0);
}

TEST_F(RowPlaybackTest, StartPlaysTheSixRowsInOrderThenTheTitleAgain) {
    ASSERT_TRUE(startPause());
    EXPECT_EQ(effects(), 1);
    EXPECT_EQ(face(), "game51_btn_pause.png");
    EXPECT_TRUE(musicPlays().empty()) << "the hook starts the first row";
    run(1.01);
    EXPECT_EQ(musicPlays(), rowsPlayed({1}));
    EXPECT_EQ(lit_, 1);
    // Each recording is followed, at most a second after it ends, by the next.
    run(15);
    std::vector<std::string> plays = musicPlays();
    // By now the walk is in its second round: the title comes again as the seventh play at about
    // 11 s. The list is cut to seven because later plays may follow.
    ASSERT_GE(plays.size(), 7u);
    plays.resize(7);
    EXPECT_EQ(plays, rowsPlayed({1, 2, 3, 4, 5, 6, 1}));
    for (const auto& e : platform_->audioLog().entries()) {
        if (e.channel == "music" && e.op == "play") {
            EXPECT_FALSE(e.loop) << e.file;
        }
    }
}

TEST_F(RowPlaybackTest, EachRowStartsAtTheFirstTickAfterThePreviousEnds) {
    ASSERT_TRUE(startPause());
    std::vector<double> starts;
    size_t seen = 0;
    for (double t = 0; t < 12; t += kFrame) {
        frames(1);
        if (musicPlays().size() > seen) {
            seen = musicPlays().size();
            starts.push_back(platform_->now());
        }
    }
    // Recordings of 0.9, 0.7, 1.4, 1.9, 1.4 s, each started on a whole second.
    ASSERT_GE(starts.size(), 6u);
    // A row waits for the first tick after the end of the one before. Row 3 starts at 3 s and ends
    // at 4.4, so row 4 starts at 5; it ends at 6.9, so row 5 starts at 7.
    std::vector<double> expected = {1, 2, 3, 5, 7, 9};
    for (size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is a little over two frames of 0.025 s, as a start is noticed after the
        // frame in which it happened.
        EXPECT_NEAR(starts[i], expected[i], 0.06) << "row " << i + 1;
    }
}

TEST_F(RowPlaybackTest, PauseDuringLineTwoAndResumeReplaysLineTwoFromItsStart) {
    ASSERT_TRUE(startPause());
    run(5.5);  // line 2 (row 4) began at 5 s and lasts 1.9 s
    ASSERT_EQ(musicPlays(), rowsPlayed({1, 2, 3, 4}));
    ASSERT_TRUE(platform().sound().isBackgroundMusicPlaying());
    ASSERT_TRUE(startPause());
    EXPECT_FALSE(platform().sound().isBackgroundMusicPlaying());
    EXPECT_FALSE(playback_.isAutoPlaying());
    EXPECT_TRUE(playback_.isPaused());
    EXPECT_EQ(face(), "game51_btn_start.png");
    run(3);
    EXPECT_EQ(musicPlays().size(), 4u) << "nothing plays while paused";
    // While row 4 was playing the next row was already 5. The step back on resume makes it 4
    // again, so the interrupted line is heard from its start.
    ASSERT_TRUE(startPause());
    EXPECT_EQ(face(), "game51_btn_pause.png");
    run(1.01);
    EXPECT_EQ(musicPlays(), rowsPlayed({1, 2, 3, 4, 4}));
    run(2.5);
    EXPECT_EQ(musicPlays(), rowsPlayed({1, 2, 3, 4, 4, 5}));
    // One effect for each of the three button touches: start, pause and resume.
    EXPECT_EQ(effects(), 3);
}

TEST_F(RowPlaybackTest, EveryResumeStepsBackOneRow) {
    ASSERT_TRUE(startPause());
    run(1.5);  // the title plays; line 2 of the rows, the author, is next
    ASSERT_TRUE(startPause());
    ASSERT_TRUE(startPause());  // resume: the title again
    run(1.01);
    ASSERT_EQ(musicPlays(), rowsPlayed({1, 1}));
    ASSERT_TRUE(startPause());
    ASSERT_TRUE(startPause());  // paused stays set: back to the title once more
    run(1.01);
    EXPECT_EQ(musicPlays(), rowsPlayed({1, 1, 1}));
    // Stepping back from the title wraps to line 4.
    ASSERT_TRUE(startPause());
    run(1.01);
    ASSERT_EQ(playback_.nextRow(), 2);
    // No frame runs between these three touches, so the hook cannot start a row, and the next row
    // moves by the steps back alone: 2 to 1, then 1 to 6.
    ASSERT_TRUE(startPause());  // next row 1 now
    ASSERT_TRUE(startPause());
    ASSERT_TRUE(startPause());  // resume: 1 - 1 gives 0, so row 6
    EXPECT_EQ(playback_.nextRow(), 6);
    run(1.01);
    EXPECT_EQ(musicPlays().back(), recordings_[5]);
}

TEST_F(RowPlaybackTest, TouchingLineThreeWhileAutoPlayingPlaysItOnceThenStartGoesOnFromIt) {
    ASSERT_TRUE(startPause());
    run(2.2);  // the author plays
    ASSERT_TRUE(playback_.touchRow(rowCentre(5)));
    EXPECT_FALSE(playback_.isAutoPlaying());
    EXPECT_FALSE(playback_.isPaused());
    EXPECT_EQ(face(), "game51_btn_start.png");
    // The touched row plays straight away, without waiting for the hook's next tick.
    EXPECT_EQ(musicPlays(), rowsPlayed({1, 2, 5}));
    EXPECT_EQ(lit_, 5);
    run(4);
    EXPECT_EQ(musicPlays(), rowsPlayed({1, 2, 5})) << "a touched row plays once";
    // A touched row stays the next row and leaves no pause behind, so start takes row 5 itself and
    // then goes on to 6.
    ASSERT_TRUE(startPause());
    run(1.01);
    EXPECT_EQ(musicPlays(), rowsPlayed({1, 2, 5, 5}));
    run(2);
    EXPECT_EQ(musicPlays(), rowsPlayed({1, 2, 5, 5, 6}));
}

TEST_F(RowPlaybackTest, ARowTouchedAfterAPauseClearsTheStepBack) {
    ASSERT_TRUE(startPause());
    run(1.5);
    ASSERT_TRUE(startPause());
    ASSERT_TRUE(playback_.touchRow(rowCentre(3)));
    EXPECT_FALSE(playback_.isPaused());
    run(2);
    // With the pause still noted, this start would step back to row 2; the touch cleared it, so
    // row 3 plays again.
    ASSERT_TRUE(startPause());
    run(1.01);
    EXPECT_EQ(musicPlays(), rowsPlayed({1, 3, 3}));
}

TEST_F(RowPlaybackTest, EveryRowIsTouchedWhereItsNodeLies) {
    for (int r = 1; r <= RowPlayback::kRows; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(playback_.rowAt(rowCentre(r)), r);
        // The offset is one pixel inside the upper right corner, as a row reaches 200 px sideways
        // and 35 px up from its centre.
        EXPECT_EQ(playback_.rowAt(rowCentre(r) + Vec2(199, 34)), r);
        ASSERT_TRUE(playback_.touchRow(rowCentre(r)));
        EXPECT_EQ(musicPlays().back(), recordings_[size_t(r - 1)]);
        EXPECT_EQ(lit_, r);
        EXPECT_EQ(playback_.nextRow(), r);
    }
    // 40 px above the centre is 5 px past the row's edge at 35, so rowAt gives 0, its answer for
    // no row.
    EXPECT_EQ(playback_.rowAt(rowCentre(1) + Vec2(0, 40)), 0) << "between the rows";
    EXPECT_EQ(effects(), 0) << "a row touch plays no button effect";
}

TEST_F(RowPlaybackTest, AMissingRecordingStopsTheWalkAtItsRowAndAResumeTriesItAgain) {
    // The nodes are left unset, since this test touches no row and the walk needs just the
    // recordings and the light callback.
    RowPlayback::Rows rows;
    for (int r = 1; r <= RowPlayback::kRows; ++r) {
        rows.recordings[size_t(r - 1)] = recordings_[size_t(r - 1)];
    }
    rows.recordings[1] = "game51_shi_99_author.mp3";
    rows.light = [this](int row) { lit_ = row; };
    playback_.setRows(std::move(rows));
    ASSERT_TRUE(startPause());
    // Exact frame counts: 41 frames end at 1.025 s, just past the first tick, and 40 more end just
    // past the second. The title lasts 0.9 s, so the author's turn comes at that second tick.
    frames(41);  // 1 s: the title
    frames(40);  // 2 s: the missing author, lit, silent
    ASSERT_EQ(musicPlays().size(), 2u);
    EXPECT_EQ(musicPlays()[1], "game51_shi_99_author.mp3");
    EXPECT_EQ(lit_, 2);
    EXPECT_FALSE(platform().sound().isBackgroundMusicPlaying());
    // A recording that does not start ends the walk. Otherwise the hook would take silence for the
    // end of a row and run on through the rows, one a second.
    EXPECT_FALSE(playback_.isAutoPlaying());
    EXPECT_EQ(face(), "game51_btn_start.png");
    frames(80);  // no row skipped on, a second each
    EXPECT_EQ(musicPlays().size(), 2u);
    EXPECT_EQ(lit_, 2);
    ASSERT_TRUE(startPause());
    frames(41);
    ASSERT_EQ(musicPlays().size(), 3u);
    EXPECT_EQ(musicPlays()[2], "game51_shi_99_author.mp3") << "the same row again";
}

TEST_F(RowPlaybackTest, CancelStopsTheRecordingAndShowsTheStartFace) {
    ASSERT_TRUE(startPause());
    run(1.5);
    ASSERT_TRUE(platform().sound().isBackgroundMusicPlaying());
    playback_.cancelAutoPlay();
    EXPECT_FALSE(platform().sound().isBackgroundMusicPlaying());
    EXPECT_FALSE(playback_.isAutoPlaying());
    EXPECT_EQ(face(), "game51_btn_start.png");
    // The hook goes on ticking after the cancel, and these three seconds show that it starts
    // nothing.
    run(3);
    EXPECT_EQ(musicPlays().size(), 1u);
}

}  // namespace
