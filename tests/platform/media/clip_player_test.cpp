/*
 * Drives a ClipPlayer over the headless device and checks clip state, seeking, logging and finish
 * callbacks. Time moves only through tick(), which advances the test's clock and the player
 * together. A clip that ends by itself puts its callback on the main queue, so tests must tick
 * first and then drain before they count calls.
 */
#include "platform/media/clip_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/backend/headless/headless_audio.h"
#include "platform/base/main_queue.h"
#include "platform/media/audio_files.h"
#include "platform/scratch_dir.h"
#include "platform/system/file_utils.h"

using stage::ClipPlayer;
using stage::ClipState;

namespace {

class ClipPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("res/sound"));
        // 8000 frames at 8000 Hz last 1 s, which is 40 ticks.
        audio_files::writeWav(dir.file("res/sound/row1.wav"), 8000, 8000);
        // 40 MP3 frames last about 1.045 s, so this file ends on the 42nd tick, after the WAV.
        audio_files::writeSilentMp3(dir.file("res/sound/poem.mp3"), 40);
    }

    void tick(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves in the same steps as the clips, so logged times match the playing
            // position: 4 ticks make 0.1 s.
            now += 0.025;
            clips.advance(0.025);
        }
    }

    // Stays ahead of `files`, whose initializer already asks it for paths.
    ScratchDir dir;
    stage::FileUtils files{dir.file("res"), dir.file("data")};
    stage::HeadlessAudio device;
    stage::AudioLog log;
    stage::MainQueue queue;
    double now = 0;
    // Declared last, so it is built after the device, log and queue it works with and destroyed
    // before them. The lambda reads `now` at each call, which lets later ticks show in the log.
    ClipPlayer clips{device, files, log, queue, [this] { return now; }};
};

struct Finished {
    int id;
    std::string file;
    bool operator==(const Finished&) const = default;
};

TEST_F(ClipPlayerTest, FinishCallbackRunsOnceFromTheMainQueue) {
    std::vector<Finished> finished;
    int id = clips.play2d("sound/row1.wav");
    ASSERT_NE(id, ClipPlayer::INVALID_AUDIO_ID);
    clips.setFinishCallback(id, [&](int i, const std::string& f) { finished.push_back({i, f}); });

    // 39 ticks make 0.975 s, one short of the end; the 40th reaches 1 s and queues the callback.
    tick(39);
    EXPECT_EQ(queue.pending(), 0u);
    tick(1);
    // A clip that has ended is no longer known, and an unknown id reads as Error.
    EXPECT_EQ(clips.getState(id), ClipState::Error);
    EXPECT_TRUE(finished.empty()) << "must wait for the main thread's drain";
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(finished, (std::vector<Finished>{{id, "sound/row1.wav"}}));

    tick(100);
    queue.drain();
    EXPECT_EQ(finished.size(), 1u);
    // The id is forgotten: a late callback for it never fires.
    clips.setFinishCallback(id, [&](int i, const std::string& f) { finished.push_back({i, f}); });
    tick(100);
    queue.drain();
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(ClipPlayerTest, StoppedOrLoopingClipsCallNothing) {
    int calls = 0;
    auto count = [&](int, const std::string&) { ++calls; };
    int stopped = clips.play2d("sound/row1.wav");
    int looped = clips.play2d("sound/poem.mp3", true);
    int all = clips.play2d("sound/poem.mp3");
    for (int id : {stopped, looped, all}) {
        clips.setFinishCallback(id, count);
    }
    clips.stop(stopped);
    // 200 ticks are 5 s, well past the length of both files, so a clip that could end by itself
    // has done so.
    tick(200);
    EXPECT_EQ(clips.getState(looped), ClipState::Playing);
    queue.drain();
    EXPECT_EQ(calls, 1);  // only `all` ended by itself

    int later = clips.play2d("sound/row1.wav");
    clips.setFinishCallback(later, count);
    // Stops the looping clip from above as well, which is why `looped` reads as Error at the end.
    clips.stopAll();
    tick(200);
    queue.drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clips.getState(looped), ClipState::Error);
}

TEST_F(ClipPlayerTest, PositionDurationAndSeekComeFromTheDevice) {
    int id = clips.play2d("sound/poem.mp3");
    EXPECT_NEAR(clips.getDuration(id), 40 * audio_files::kMp3FrameSeconds, 1e-4);
    tick(8);
    EXPECT_NEAR(clips.getCurrentTime(id), 0.2, 1e-5);
    EXPECT_TRUE(clips.setCurrentTime(id, 0.9f));
    clips.pause(id);
    // The clip is paused, so these ticks must leave it at the 0.9 s it was moved to.
    tick(8);
    EXPECT_EQ(clips.getState(id), ClipState::Paused);
    EXPECT_NEAR(clips.getCurrentTime(id), 0.9, 1e-5);
    clips.resume(id);
    EXPECT_EQ(clips.getState(id), ClipState::Playing);

    EXPECT_EQ(clips.getDuration(ClipPlayer::INVALID_AUDIO_ID), ClipPlayer::TIME_UNKNOWN);
    EXPECT_FALSE(clips.setCurrentTime(999, 0.5f));
}

TEST_F(ClipPlayerTest, MissingResourceGivesInvalidIdButIsLogged) {
    EXPECT_EQ(clips.play2d("sound/none.mp3"), ClipPlayer::INVALID_AUDIO_ID);
    // The first name finds no file; this one finds a file that holds no audio. Both ways of
    // failing give the invalid id, leave no clip on the device and still log the request.
    ASSERT_TRUE(stage::FileUtils::writeFile(dir.file("res/sound/broken.mp3"), "garbage"));
    EXPECT_EQ(clips.play2d("sound/broken.mp3"), ClipPlayer::INVALID_AUDIO_ID);
    EXPECT_EQ(device.activeClips(), 0u);
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].file, "sound/none.mp3");
    EXPECT_EQ(log.entries()[1].op, "play");
}

TEST_F(ClipPlayerTest, EveryRequestIsLoggedWithItsTime) {
    struct Expected {
        double t;
        std::string op;
        std::string file;
        bool loop;
        double value;
    };
    int id = clips.play2d("sound/poem.mp3", true, 0.8f);
    tick(4);
    clips.pause(id);
    clips.resume(id);
    tick(2);
    clips.setCurrentTime(id, 0.5f);
    clips.stop(id);
    clips.play2d("sound/row1.wav");
    clips.stopAll();
    // The value is the volume for a play and the target for a seek, and 0 otherwise. Only a play
    // records the loop flag. stopAll adds a single entry without a file name.
    const std::vector<Expected> expected = {
        {0.0, "play", "sound/poem.mp3", true, 0.8},
        {0.1, "pause", "sound/poem.mp3", false, 0},
        {0.1, "resume", "sound/poem.mp3", false, 0},
        {0.15, "seek", "sound/poem.mp3", false, 0.5},
        {0.15, "stop", "sound/poem.mp3", false, 0},
        {0.15, "play", "sound/row1.wav", false, 1.0},
        {0.15, "stop", "", false, 0},
    };
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(log.entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& e = log.entries()[i];
        EXPECT_EQ(e.channel, "clip") << i;
        // `now` is a sum of many 0.025 steps, so it is compared with a tolerance.
        EXPECT_NEAR(e.t, expected[i].t, 1e-9) << i;
        EXPECT_EQ(e.op, expected[i].op) << i;
        EXPECT_EQ(e.file, expected[i].file) << i;
        EXPECT_EQ(e.loop, expected[i].loop) << i;
        EXPECT_NEAR(e.value, expected[i].value, 1e-6) << i;
    }
}

}  // namespace
