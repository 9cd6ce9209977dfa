#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "driver/app_session.h"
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
    // Boots and waits until the main menu shows.
    AppSession& startToMenu(const std::string& resources = fixtureDir());
    void stop();
    // Waits frame by frame until `screen` shows (and no transition runs), at most `seconds`.
    bool waitForScreen(const std::string& screen, double seconds = 5);

    AppSession& session() { return *session_; }
    const TempDir& data() const { return data_; }

    TempDir data_;
    std::unique_ptr<AppSession> session_;
};
