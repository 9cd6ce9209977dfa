/*
 * Checks the audio device that plays no sound but keeps time: clips, music and effects move only
 * when advance() is called. advance() returns the ids of clips that ended in that step; music and
 * effects end without being reported. A clip that has ended or was stopped is forgotten, so its id
 * then behaves like one never given out. The tests write short files of known length and work out
 * the frame on which each must end.
 */
#include "platform/backend/headless/headless_audio.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/media/audio_files.h"
#include "platform/scratch_dir.h"
#include "platform/system/file_utils.h"

using stage::AudioDevice;
using stage::ClipState;
using stage::HeadlessAudio;

namespace {

// Divides the test files evenly: 40 frames make 1 s and 20 make half a second.
constexpr double kFrame = 0.025;

class HeadlessAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audio_files::writeWav(oneSecond, 8000, 8000);
        // Stereo at another rate, so a length worked out without the channel count or the rate
        // would be wrong: 22050 / 44100 is 0.5 s.
        audio_files::writeWav(halfSecond, 44100, 22050, 2);
    }

    // Frame numbers (from 1) at which `id` was reported finished.
    std::vector<int> finishTicks(int id, int frames) {
        std::vector<int> ticks;
        for (int f = 1; f <= frames; ++f) {
            // One step may report several clips, so the others are filtered out. An id reported
            // twice would show as two entries.
            for (int done : audio.advance(kFrame)) {
                if (done == id) {
                    ticks.push_back(f);
                }
            }
        }
        return ticks;
    }

    ScratchDir dir;
    // Built from `dir`, which therefore has to be declared first; SetUp writes the files later.
    std::string oneSecond = dir.file("one.wav");
    std::string halfSecond = dir.file("half.wav");
    HeadlessAudio audio;
};

TEST_F(HeadlessAudioTest, FileDurationReadsWavAndMp3) {
    audio_files::writeSilentMp3(dir.file("forty.mp3"), 40);
    audio_files::writeSilentMp3(dir.file("two.mp3"), 2);
    // 3000 equal bytes with no MP3 frame among them: the file can be read but has no length to
    // find.
    ASSERT_TRUE(stage::FileUtils::writeFile(dir.file("noise.mp3"), std::string(3000, 'z')));
    ASSERT_TRUE(stage::FileUtils::writeFile(dir.file("empty.wav"), ""));
    struct Case {
        std::string file;
        float expected;
    };
    // A length is unknown for content that isn't audio, for an empty file and for a missing one
    // alike.
    const std::vector<Case> cases = {
        {"one.wav", 1.0f},
        {"half.wav", 0.5f},
        {"forty.mp3", static_cast<float>(40 * audio_files::kMp3FrameSeconds)},
        {"two.mp3", static_cast<float>(2 * audio_files::kMp3FrameSeconds)},
        {"noise.mp3", AudioDevice::kTimeUnknown},
        {"empty.wav", AudioDevice::kTimeUnknown},
        {"missing.wav", AudioDevice::kTimeUnknown},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(HeadlessAudio::fileDuration(dir.file(c.file)), c.expected, 1e-4) << c.file;
    }
}

TEST_F(HeadlessAudioTest, ClipEndsOnceAtTheFrameThatReachesItsDuration) {
    int id = audio.playClip(oneSecond, false, 1.0f);
    ASSERT_NE(id, AudioDevice::kInvalidId);
    EXPECT_EQ(audio.clipState(id), ClipState::Playing);
    EXPECT_FLOAT_EQ(audio.clipCurrentTime(id), 0.0f);
    EXPECT_FLOAT_EQ(audio.clipDuration(id), 1.0f);

    int half = audio.playClip(halfSecond, false, 1.0f);
    EXPECT_NE(half, id);

    // Ten frames reach 0.25 s, short of the end of both clips, so nothing may be reported yet.
    for (int f = 1; f <= 10; ++f) {
        EXPECT_TRUE(audio.advance(kFrame).empty());
    }
    EXPECT_NEAR(audio.clipCurrentTime(id), 0.25, 1e-6);
    EXPECT_EQ(finishTicks(id, 60), std::vector<int>{30});  // 10 + 30 frames = 1 s
    EXPECT_EQ(audio.clipState(id), ClipState::Error);
    // The shorter clip ended during the same 60 frames; finishTicks left it out because it looks
    // for one id.
    EXPECT_EQ(audio.clipState(half), ClipState::Error);
    EXPECT_EQ(audio.activeClips(), 0u);
}

TEST_F(HeadlessAudioTest, EndFallsOnTheRightFrameWhateverTheFrameLength) {
    struct Case {
        double dt;
        int frames;  // frames until a 1 s clip has ended
    };
    // Sums of these steps land a hair short of 1.0 or just past it.
    const std::vector<Case> cases = {{0.1, 10}, {0.025, 40}, {0.01, 100}, {0.3, 4}, {0.7, 2}};
    for (const auto& c : cases) {
        int id = audio.playClip(oneSecond, false, 1.0f);
        int frames = 0;
        std::vector<int> done;
        // The limit keeps a clip that never ends from hanging the test.
        while (done.empty() && frames < 1000) {
            ++frames;
            done = audio.advance(c.dt);
        }
        // The clip of the case before has already ended, so only the new id may be in the list.
        EXPECT_EQ(done, std::vector<int>{id}) << c.dt;
        EXPECT_EQ(frames, c.frames) << c.dt;
    }
}

TEST_F(HeadlessAudioTest, LoopingClipWrapsAndNeverEnds) {
    int id = audio.playClip(halfSecond, true, 1.0f);
    EXPECT_TRUE(finishTicks(id, 130).empty());  // 3.25 s
    EXPECT_EQ(audio.clipState(id), ClipState::Playing);
    // 3.25 s in a clip of 0.5 s is six full rounds and 0.25 s more.
    EXPECT_NEAR(audio.clipCurrentTime(id), 0.25, 1e-6);
    // A single step across the end keeps the rest: 0.25 + 0.3 is 0.55, which wraps to 0.05.
    audio.advance(0.3);
    EXPECT_NEAR(audio.clipCurrentTime(id), 0.05, 1e-6);
}

TEST_F(HeadlessAudioTest, PauseHoldsThePositionUntilResumed) {
    int id = audio.playClip(oneSecond, false, 1.0f);
    audio.advance(0.4);
    audio.pauseClip(id);
    EXPECT_EQ(audio.clipState(id), ClipState::Paused);
    // 200 frames are 5 s, far beyond the end if the pause didn't hold.
    EXPECT_TRUE(finishTicks(id, 200).empty());
    EXPECT_NEAR(audio.clipCurrentTime(id), 0.4, 1e-6);

    audio.resumeClip(id);
    EXPECT_EQ(audio.clipState(id), ClipState::Playing);
    EXPECT_EQ(finishTicks(id, 40), std::vector<int>{24});  // the 0.6 s that were left
}

TEST_F(HeadlessAudioTest, SeekClampsToTheClip) {
    int id = audio.playClip(oneSecond, false, 1.0f);
    struct Case {
        float to;
        float expected;
    };
    // Targets outside the clip are moved to its nearest end and still count as a successful seek.
    // Moving to 5.0 leaves the clip at 1.0 without ending it, since only advance() ends clips, so
    // the next seek still works.
    const std::vector<Case> cases = {{0.3f, 0.3f}, {-2.0f, 0.0f}, {5.0f, 1.0f}, {0.75f, 0.75f}};
    for (const auto& c : cases) {
        EXPECT_TRUE(audio.seekClip(id, c.to)) << c.to;
        EXPECT_FLOAT_EQ(audio.clipCurrentTime(id), c.expected) << c.to;
    }
    // The last case left 0.25 s to play, which is 10 frames.
    EXPECT_EQ(finishTicks(id, 20), std::vector<int>{10});  // from 0.75 s
    // The clip has ended and its id is gone, so there is nothing left to move.
    EXPECT_FALSE(audio.seekClip(id, 0.1f));
}

TEST_F(HeadlessAudioTest, UnknownIdsAndUnreadableFiles) {
    EXPECT_EQ(audio.playClip(dir.file("missing.mp3"), false, 1.0f), AudioDevice::kInvalidId);
    ASSERT_TRUE(stage::FileUtils::writeFile(dir.file("bad.mp3"), "not audio"));
    EXPECT_EQ(audio.playClip(dir.file("bad.mp3"), false, 1.0f), AudioDevice::kInvalidId);
    EXPECT_EQ(audio.activeClips(), 0u);
    // None of these ids was ever given out. Queries must answer with their fixed values, and the
    // calls without a result must do nothing.
    for (int id : {AudioDevice::kInvalidId, 0, 77}) {
        EXPECT_EQ(audio.clipState(id), ClipState::Error) << id;
        EXPECT_EQ(audio.clipDuration(id), AudioDevice::kTimeUnknown) << id;
        EXPECT_EQ(audio.clipCurrentTime(id), 0.0f) << id;
        EXPECT_FALSE(audio.seekClip(id, 0.5f)) << id;
        audio.pauseClip(id);
        audio.resumeClip(id);
        audio.stopClip(id);
    }
}

TEST_F(HeadlessAudioTest, StoppedClipsAreGoneWithoutAFinish) {
    int a = audio.playClip(oneSecond, false, 1.0f);
    int b = audio.playClip(oneSecond, true, 1.0f);
    int c = audio.playClip(halfSecond, false, 1.0f);
    audio.stopClip(a);
    EXPECT_EQ(audio.clipState(a), ClipState::Error);
    // Stopping one clip must not touch the others.
    EXPECT_EQ(audio.clipState(b), ClipState::Playing);
    audio.stopAllClips();
    EXPECT_EQ(audio.clipState(c), ClipState::Error);
    // 5 s would have ended both one-shot clips, so an empty list shows that stopping leaves no
    // late report behind.
    EXPECT_TRUE(audio.advance(5.0).empty());
}

TEST_F(HeadlessAudioTest, MusicPlaysUntilStoppedOrItsEnd) {
    audio.setMusicVolume(0.5f);
    audio.playMusic(oneSecond, true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.musicPath(), oneSecond);
    // One long step wraps the one-second track ten times and leaves it at 0.3 s.
    audio.advance(10.3);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_NEAR(audio.musicPosition(), 0.3, 1e-6);
    audio.stopMusic(false);
    EXPECT_FALSE(audio.isMusicPlaying());

    audio.playMusic(halfSecond, false);
    EXPECT_TRUE(audio.isMusicPlaying());
    // 19 frames reach 0.475 s, so the music still plays; the next frame brings it to 0.5 s and
    // ends it.
    for (int f = 1; f < 20; ++f) {
        audio.advance(kFrame);
    }
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.advance(kFrame);
    EXPECT_FALSE(audio.isMusicPlaying());

    audio.playMusic(dir.file("missing.mp3"), true);
    EXPECT_FALSE(audio.isMusicPlaying());
    // The volume set at the start belongs to the device and not to a track, so it outlasts every
    // change of music.
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);

    // Volumes are held within 0 to 1.
    const std::vector<std::pair<float, float>> volumes = {
        {0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const auto& [set, kept] : volumes) {
        audio.setMusicVolume(set);
        EXPECT_FLOAT_EQ(audio.musicVolume(), kept) << set;
    }
}

TEST_F(HeadlessAudioTest, EffectsSoundForTheirLengthAndAreNeverReported) {
    int once = audio.playEffect(halfSecond, false, 1.0f, 0.0f, 1.0f);
    int looped = audio.playEffect(halfSecond, true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(once, AudioDevice::kInvalidId);
    EXPECT_NE(looped, once);
    EXPECT_EQ(audio.playEffect(dir.file("missing.wav"), false, 1, 0, 1), AudioDevice::kInvalidId);
    EXPECT_EQ(audio.activeEffects(), 2u);
    // 0.6 s is past the end of the half-second effect. It disappears from the count, but advance()
    // reports only clips, so the list stays empty.
    EXPECT_TRUE(audio.advance(0.6).empty());
    EXPECT_EQ(audio.activeEffects(), 1u);
    audio.stopAllEffects();
    EXPECT_EQ(audio.activeEffects(), 0u);
}

}  // namespace
