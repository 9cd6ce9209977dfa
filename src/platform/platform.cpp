/*
 * Builds the services in dependency order, publishes itself as the current platform and moves time
 * forward in steps. Virtual time is the sum of the steps, and the audio log and wall clock read it
 * through closures that hold this object. Each step updates time, then clips, then the URL opener,
 * and last the director's frame. Shutdown runs the other way: background work ends and scenes
 * leave while the services they may reach still exist.
 */
#include "platform/platform.h"

#include <chrono>
#include <stdexcept>

#include "platform/base/log.h"
#include "platform/base/wall_clock.h"
#include "platform/media/clip_player.h"
#include "platform/media/sound_player.h"
#include "platform/media/texture_cache.h"
#include "platform/system/desktop_host.h"
#include "platform/system/file_utils.h"
#include "platform/system/http_client.h"
#include "platform/system/settings_store.h"
#include "platform/system/text_store.h"
#include "platform/system/url_opener.h"

namespace stage {

namespace {
Platform* current = nullptr;

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

Platform::Platform(std::unique_ptr<Backend> backend, PlatformOptions options)
    : backend_(std::move(backend)), options_(std::move(options)) {
    if (current) {
        // Thrown before the pointer is changed, so the platform already running stays current.
        throw std::logic_error("a platform is already running");
    }
    current = this;
    realStart_ = systemSeconds();
    files_ = std::make_unique<FileUtils>(options_.resourceRoot, options_.writablePath);
    // Must come after the file utilities exist and before the settings store, which is told of the
    // result.
    const bool writable = checkDataFolder();
    settings_ = std::make_unique<SettingsStore>(files_->getWritablePath() + "settings.xml");
    if (!writable) {
        settings_->expectWriteFailures();  // the line above has said so
    }
    texts_ = std::make_unique<TextStore>();
    textures_ = std::make_unique<TextureCache>(*backend_, *files_, queue_);
    auto clock = [this] { return now_; };
    sound_ = std::make_unique<SoundPlayer>(backend_->audio(), *files_, audioLog_, clock);
    clips_ = std::make_unique<ClipPlayer>(backend_->audio(), *files_, audioLog_, queue_, clock);
    director_ = std::make_unique<Director>(*this);
    http_ = std::make_unique<HttpClient>(queue_, journal_);
    urlOpener_ = std::make_unique<UrlOpener>(*backend_, journal_);
    setWallClockSource([this] { return wallClock(); });
    desktopHost_ = std::make_unique<DesktopHost>(
        files_->getWritablePath() + DesktopHost::kStateFile, [this] { return wallClock(); });
    desktopHost_->install(bridge_);
}

bool Platform::checkDataFolder() {
    const std::string& dir = files_->getWritablePath();
    // A write killed half-way (the database copy of a first start) leaves its temporary file.
    FileUtils::removeStaleTempFiles(dir);
    if (!FileUtils::canWriteIn(dir)) {
        logLine("velmora: cannot write in the data folder '" + dir +
                "' (read-only or full): settings and copied databases will not be kept");
        return false;
    }
    return true;
}

Platform::~Platform() {
    background_.waitAll();
    // Scenes get their exit and cleanup calls here, while Platform::get() still works and sound,
    // clips and textures are alive.
    director_->purge();
    // The installed source captures this object, so it must be removed before the object goes.
    setWallClockSource(nullptr);
    director_.reset();
    clips_.reset();
    sound_.reset();
    textures_.reset();
    current = nullptr;
}

Platform& Platform::get() {
    if (!current) {
        throw std::logic_error("no platform is running");
    }
    return *current;
}

bool Platform::exists() {
    return current != nullptr;
}

double Platform::realSeconds() {
    return systemSeconds();
}

double Platform::wallClock() const {
    // Zero counts as a given start. With a start of 1000 and 2.5 virtual seconds gone, the result
    // is 1002.5.
    if (options_.clockStart >= 0) {
        return options_.clockStart + now_;
    }
    return systemSeconds();
}

void Platform::step(double dt) {
    // Time moves first, so anything logged during this step carries its end time. Finish callbacks
    // posted by the clips run in the same step if a frame is drawn, as the frame drains the main
    // queue; otherwise they wait there.
    now_ += dt;
    clips_->advance(dt);
    urlOpener_->poll();
    if (director_->isAnimating() && !director_->hasEnded()) {
        director_->drawFrame(float(dt));
    }
}

}  // namespace stage
