#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/app_session.h"
#include "platform/media/audio_log.h"
#include "platform/platform.h"
#include "platform/scene/director.h"
#include "platform/scene/layer.h"
#include "platform/system/settings_store.h"
#include "support/temp_dir.h"

// Fixture resources built by tools/fixture/make_fixture.py.
std::string fixtureDir();
// The full resource folder, or empty when it has not been built.
std::string fullResourceDir();

// Boots the real app headless on a resource folder with a fresh writable
// directory, virtual clock fixed at 2026-01-01 00:00 UTC unless told.
class AppFixture : public ::testing::Test {
  protected:
    static constexpr double kEpoch = 1767225600;

    void TearDown() override;

    // Starts a session (ending any previous one first; the data folder is kept,
    // so a second start sees what the first stored).
    AppSession& start(const std::string& resources = fixtureDir(), double clock = kEpoch,
                      float width = 480, float height = 800);
    // As start(), on a backend of the test's own.
    AppSession& startOn(std::unique_ptr<stage::Backend> backend,
                        const std::string& resources = fixtureDir(), double clock = kEpoch);
    // Boots and waits until the main menu shows.
    AppSession& startToMenu(const std::string& resources = fixtureDir());
    void stop();
    // Waits frame by frame until `screen` shows (and no transition runs), at most `seconds`.
    bool waitForScreen(const std::string& screen, double seconds = 5);

    AppSession& session() { return *session_; }
    const TempDir& data() const { return data_; }
    stage::Platform& platform() { return session().platform(); }
    stage::SettingsStore& settings() { return platform().settings(); }
    stage::Director& director() { return platform().director(); }

    // The running scene's screen of type T; null while another shows.
    template <class T>
    T* screen() {
        stage::Scene* scene = director().getRunningScene();
        for (auto& child : scene ? scene->getChildren() : kNoChildren) {
            if (auto* s = dynamic_cast<T*>(child.get())) {
                return s;
            }
        }
        return nullptr;
    }

    // The audio requests of one channel and op so far, in order.
    std::vector<stage::AudioLogEntry> audio(const std::string& channel,
                                            const std::string& op = "play") {
        std::vector<stage::AudioLogEntry> out;
        for (const auto& e : platform().audioLog().entries()) {
            if (e.channel == channel && e.op == op) {
                out.push_back(e);
            }
        }
        return out;
    }
    // Their files.
    std::vector<std::string> played(const std::string& channel, const std::string& op = "play") {
        std::vector<std::string> files;
        for (const auto& e : audio(channel, op)) {
            files.push_back(e.file);
        }
        return files;
    }
    // Plays of one effect so far, the button effect unless told.
    int effects(const std::string& file = "ef_btn.mp3") {
        int n = 0;
        for (const auto& f : played("effect")) {
            n += f == file;
        }
        return n;
    }

    inline static const std::vector<std::shared_ptr<stage::Node>> kNoChildren;

    TempDir data_;
    std::unique_ptr<AppSession> session_;
};
