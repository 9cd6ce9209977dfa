// The SDL_mixer device on the dummy audio driver: clip lengths from the
// files, positions, seeks, pauses and ends on the platform's clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/backend/sdl/mixer_audio.h"
#include "platform/backend/sdl/sdl_test_support.h"
#include "platform/media/audio_files.h"
#include "support/temp_dir.h"

using stage::AudioDevice;
using stage::ClipState;
using stage::sdl::MixerAudio;

// Runs MixerAudio without a sound card and checks that clip ids, lengths, positions, states and
// ends agree. The tests move time by calling advance with a number of seconds; it returns the ids
// of the clips that ended in that step. An id whose clip has ended or been stopped then reads as
// ClipState::Error. The fixture makes its own short sound files and opens a new device for each
// test, after SDL's audio starts and released before SDL shuts down.
class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before SDL_Init, which reads the variable to choose its driver; the last
        // argument replaces a value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SystemLibraryLeaks ignore;
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        std::string why;
        audio_ = MixerAudio::open(why);
        ASSERT_TRUE(audio_) << why;
        second_ = dir_.file("one_second.wav");
        // As many samples as the rate plays in a second, so the clip lasts 1.0 s.
        audio_files::writeWav(second_, 22050, 22050);
        mp3_ = dir_.file("clip.mp3");
        audio_files::writeSilentMp3(mp3_, 40);
    }
    void TearDown() override {
        SystemLibraryLeaks ignore;
        // The device goes first, while the SDL audio it uses is still running.
        audio_.reset();
        SDL_Quit();
    }
    bool finishes(int id, const std::vector<int>& done) {
        return std::find(done.begin(), done.end(), id) != done.end();
    }

    TempDir dir_;
    std::string second_, mp3_;
    std::unique_ptr<MixerAudio> audio_;
};

TEST_F(MixerAudioTest, ClipLengthComesFromTheFile) {
    int wav = audio_->playClip(second_, false, 1);
    ASSERT_NE(wav, AudioDevice::kInvalidId);
    EXPECT_NEAR(audio_->clipDuration(wav), 1.0, 0.01);
    int mp3 = audio_->playClip(mp3_, false, 1);
    ASSERT_NE(mp3, AudioDevice::kInvalidId);
    // The expected length is worked out from the 40 frames written in SetUp.
    EXPECT_NEAR(audio_->clipDuration(mp3), 40 * audio_files::kMp3FrameSeconds, 0.06);
    EXPECT_EQ(audio_->playClip(dir_.file("missing.mp3"), false, 1), AudioDevice::kInvalidId);
    // An id that was not handed out gives the unknown time rather than a length of zero.
    EXPECT_EQ(audio_->clipDuration(12345), AudioDevice::kTimeUnknown);
}

TEST_F(MixerAudioTest, PositionFollowsTheClockThroughPauseAndSeek) {
    int id = audio_->playClip(second_, false, 1);
    EXPECT_EQ(audio_->clipState(id), ClipState::Playing);
    EXPECT_TRUE(audio_->advance(0.25).empty());
    EXPECT_NEAR(audio_->clipCurrentTime(id), 0.25, 1e-6);
    audio_->pauseClip(id);
    EXPECT_EQ(audio_->clipState(id), ClipState::Paused);
    EXPECT_TRUE(audio_->advance(5).empty());  // a paused clip neither moves nor ends
    EXPECT_NEAR(audio_->clipCurrentTime(id), 0.25, 1e-6);
    // Seeking moves a paused clip without starting it: 0.6 holds until the resume, then 0.3 more
    // gives 0.9 and a last 0.1 reaches the end at 1.0.
    EXPECT_TRUE(audio_->seekClip(id, 0.6f));
    EXPECT_NEAR(audio_->clipCurrentTime(id), 0.6, 1e-6);
    EXPECT_EQ(audio_->clipState(id), ClipState::Paused);
    audio_->resumeClip(id);
    EXPECT_TRUE(audio_->advance(0.3).empty());
    EXPECT_NEAR(audio_->clipCurrentTime(id), 0.9, 1e-6);
    EXPECT_TRUE(finishes(id, audio_->advance(0.1)));
    EXPECT_EQ(audio_->clipState(id), ClipState::Error);
    // Once ended, the clip cannot be brought back by seeking; its id is spent.
    EXPECT_FALSE(audio_->seekClip(id, 0.1f));
}

TEST_F(MixerAudioTest, OneSecondClipEndsOnTheFortiethFrame) {
    int id = audio_->playClip(second_, false, 1);
    // 39 steps of 0.025 make 0.975 s, and the fortieth reaches 1.0. As 0.025 has no exact binary
    // form, the sum may miss 1.0 by a hair, and the clip must still end on that step.
    for (int frame = 1; frame < 40; ++frame) {
        ASSERT_FALSE(finishes(id, audio_->advance(0.025))) << "frame " << frame;
    }
    EXPECT_TRUE(finishes(id, audio_->advance(0.025)));
}

TEST_F(MixerAudioTest, TheMixerReportingAChannelDoneEndsTheClip) {
    int id = audio_->playClip(second_, false, 1);
    int other = audio_->playClip(second_, false, 1);
    int channel = audio_->channelOf(id);
    ASSERT_GE(channel, 0);
    EXPECT_NE(channel, audio_->channelOf(other));
    // By the clock the clip has hardly begun, so its end can come only from the mixer's report.
    // The other clip of the same file has its own channel and plays on.
    Mix_HaltChannel(channel);  // as when the sound runs out
    auto done = audio_->advance(0.025);
    EXPECT_EQ(done, std::vector<int>{id});
    EXPECT_EQ(audio_->clipState(other), ClipState::Playing);
}

TEST_F(MixerAudioTest, StoppedOrSeekedClipsDoNotReportAnEnd) {
    int stopped = audio_->playClip(second_, false, 1);
    int seeked = audio_->playClip(second_, false, 1);
    audio_->stopClip(stopped);
    audio_->seekClip(seeked, 0.5f);  // restarts the sound: the old one's end is not the clip's
    // An end is reported for clips that run out, not for one the caller stopped or one that merely
    // moved.
    EXPECT_TRUE(audio_->advance(0.025).empty());
    EXPECT_EQ(audio_->clipState(stopped), ClipState::Error);
    EXPECT_EQ(audio_->clipState(seeked), ClipState::Playing);
}

TEST_F(MixerAudioTest, LoopingClipGoesRound) {
    int id = audio_->playClip(second_, true, 1);
    // The clip passes its end twice in 2.5 s without being reported, and 2.5 less two rounds
    // leaves 0.5.
    EXPECT_TRUE(audio_->advance(2.5).empty());
    EXPECT_NEAR(audio_->clipCurrentTime(id), 0.5, 1e-3);
    EXPECT_EQ(audio_->clipState(id), ClipState::Playing);
}

TEST_F(MixerAudioTest, MusicAndEffects) {
    audio_->setMusicVolume(0.5f);
    audio_->playMusic(second_, true);
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.5f);
    // -1 asks SDL_mixer for the volume without changing it; this shows that the 0.5 set before
    // playing reached the mixer and outlived the start of the music.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio_->stopMusic(false);
    EXPECT_FALSE(audio_->isMusicPlaying());
    // A missing file leaves the music silent, with no sign of the track that played before.
    audio_->playMusic(dir_.file("missing.mp3"), true);
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_NE(audio_->playEffect(second_, false, 1, 0, 1), AudioDevice::kInvalidId);
    EXPECT_EQ(audio_->playEffect(dir_.file("missing.wav"), false, 1, 0, 1),
              AudioDevice::kInvalidId);
    audio_->stopAllEffects();
}
