/*
 * Runs one app session at a time for a test. Each start goes through startOn, which ends the old
 * session, builds a new one on the given backend and boots it; TearDown ends the last one. Waiting
 * for a screen steps the session's frames instead of sleeping.
 */
#include "support/app_fixture.h"

#include <filesystem>

#include "platform/backend/headless/headless_backend.h"

std::string fixtureDir() {
    return VELMORA_FIXTURE_DIR;
}

std::string fullResourceDir() {
    std::string dir = VELMORA_DEFAULT_RESOURCES;
    std::error_code ec;
    // The error_code overload turns a file system error into false instead of an exception, so
    // callers see an empty string either way.
    return std::filesystem::exists(dir + "/strings.plist", ec) ? dir : std::string();
}

void AppFixture::TearDown() {
    stop();
}

void AppFixture::stop() {
    // The session's platform waits for a copy still running, which would race the next test's
    // folder.
    session_.reset();
}

AppSession& AppFixture::start(const std::string& resources, double clock, float width,
                              float height) {
    return startOn(std::make_unique<stage::HeadlessBackend>(stage::Size(width, height)), resources,
                   clock);
}

AppSession& AppFixture::startOn(std::unique_ptr<stage::Backend> backend,
                                const std::string& resources, double clock) {
    // Without this the old session would still be alive while the new one is built on the same
    // data folder, as the assignment below destroys it only afterwards.
    stop();
    session_ = std::make_unique<AppSession>(std::move(backend),
                                            stage::PlatformOptions{resources, data_.path(), clock});
    session_->boot();
    return *session_;
}

AppSession& AppFixture::startToMenu(const std::string& resources) {
    start(resources);
    EXPECT_TRUE(waitForScreen("MenuSence")) << "the menu never showed";
    return *session_;
}

bool AppFixture::waitForScreen(const std::string& screen, double seconds) {
    // t adds up frame lengths, not real time. The screen is looked at before the first frame, so
    // one that already shows returns at once.
    for (double t = 0; t <= seconds; t += AppSession::kFrame) {
        if (session_->screenName() == screen && !session_->platform().director().isInTransition()) {
            return true;
        }
        if (session_->ended()) {
            return false;
        }
        session_->frame();
    }
    return false;
}
