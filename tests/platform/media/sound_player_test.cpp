/*
 * Checks the layer through which an app asks for music and effects by resource name. A SoundPlayer
 * resolves each name through FileUtils, passes what it finds to the device and writes every
 * request to the log. The tests look at the headless device for what really plays and at the log
 * for what was asked. Time for playback comes from device.advance(), while logged times come from
 * `now`, and the two are independent.
 */
#include "platform/media/sound_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/backend/headless/headless_audio.h"
#include "platform/media/audio_files.h"
#include "platform/scratch_dir.h"
#include "platform/system/file_utils.h"

namespace {

class SoundPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("res/music"));
        // 100 MP3 frames last about 2.6 s, so a 60 s step goes far past the end.
        audio_files::writeSilentMp3(dir.file("res/music/menu.mp3"), 100);
        audio_files::writeWav(dir.file("res/click.wav"), 8000, 800);
    }

    ScratchDir dir;
    stage::FileUtils files{dir.file("res"), dir.file("data")};
    stage::HeadlessAudio device;
    stage::AudioLog log;
    // Set by hand in the tests, so each logged time is known exactly.
    double now = 2.5;
    // Comes after the members it is given, so they exist before it and outlast it.
    stage::SoundPlayer sound{device, files, log, [this] { return now; }};
};

TEST_F(SoundPlayerTest, MusicPlaysTheResolvedFileAndAMissingOneChangesNothing) {
    sound.playBackgroundMusic("music/menu.mp3");
    EXPECT_TRUE(sound.isBackgroundMusicPlaying());
    // The device gets the full path, while the app used only the name below the resource folder.
    EXPECT_EQ(device.musicPath(), dir.file("res/music/menu.mp3"));

    // A name that can't be resolved must leave the running track alone and not stop it.
    sound.playBackgroundMusic("music/missing.mp3");
    EXPECT_TRUE(sound.isBackgroundMusicPlaying());
    EXPECT_EQ(device.musicPath(), dir.file("res/music/menu.mp3"));

    device.advance(60);  // looped by default
    EXPECT_TRUE(sound.isBackgroundMusicPlaying());
    sound.stopBackgroundMusic();
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());

    sound.playBackgroundMusic("music/menu.mp3", false);
    // Without looping, the same step that the first track survived ends this one.
    device.advance(60);
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());

    sound.setBackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(sound.getBackgroundMusicVolume(), 0.5f);
}

TEST_F(SoundPlayerTest, EffectsResolveNamesAndMissingOnesPlayNothing) {
    EXPECT_NE(sound.playEffect("click.wav"), stage::AudioDevice::kInvalidId);
    EXPECT_EQ(sound.playEffect("boom.wav"), stage::AudioDevice::kInvalidId);
    // Only the effect that was found reached the device.
    EXPECT_EQ(device.activeEffects(), 1u);
    sound.stopAllEffects();
    EXPECT_EQ(device.activeEffects(), 0u);
}

TEST_F(SoundPlayerTest, EveryRequestIsLoggedAsTheAppNamedIt) {
    struct Expected {
        double t;
        std::string channel;
        std::string op;
        std::string file;
        bool loop;
        double value;
    };
    sound.preloadBackgroundMusic("music/menu.mp3");
    sound.setBackgroundMusicVolume(0.5f);
    now = 3.0;
    sound.playBackgroundMusic("music/menu.mp3");
    // Fails to play but must still appear in the log, with its own loop flag.
    sound.playBackgroundMusic("music/missing.mp3", false);
    sound.preloadEffect("click.wav");
    sound.playEffect("click.wav", false, 1.0f, 0.0f, 0.7f);
    sound.playEffect("boom.wav");
    now = 4.25;
    sound.stopAllEffects();
    sound.stopBackgroundMusic(true);
    // Files stand as the app named them, not as resolved paths, and missing ones are listed too. A
    // music play carries the volume set before it, 0.5, while an effect carries its own last
    // argument, 0.7, or 1.0 when none is given. The `true` passed to stopBackgroundMusic leaves no
    // trace in its entry.
    const std::vector<Expected> expected = {
        {2.5, "music", "preload", "music/menu.mp3", false, 0},
        {2.5, "music", "volume", "", false, 0.5},
        {3.0, "music", "play", "music/menu.mp3", true, 0.5},
        {3.0, "music", "play", "music/missing.mp3", false, 0.5},
        {3.0, "effect", "preload", "click.wav", false, 0},
        {3.0, "effect", "play", "click.wav", false, 0.7},
        {3.0, "effect", "play", "boom.wav", false, 1.0},
        {4.25, "effect", "stop", "", false, 0},
        {4.25, "music", "stop", "", false, 0},
    };
    // The loop below indexes both lists, so a differing count has to end the test here.
    ASSERT_EQ(log.entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& e = log.entries()[i];
        // Compared exactly, since `now` is assigned and never summed up from steps.
        EXPECT_EQ(e.t, expected[i].t) << i;
        EXPECT_EQ(e.channel, expected[i].channel) << i;
        EXPECT_EQ(e.op, expected[i].op) << i;
        EXPECT_EQ(e.file, expected[i].file) << i;
        EXPECT_EQ(e.loop, expected[i].loop) << i;
        EXPECT_NEAR(e.value, expected[i].value, 1e-6) << i;
    }
}

}  // namespace
