#pragma once

#include <memory>
#include <string>

#include "platform/action/action_manager.h"
#include "platform/backend/backend.h"
#include "platform/base/background_work.h"
#include "platform/base/main_queue.h"
#include "platform/event/event_dispatcher.h"
#include "platform/event/text_input.h"
#include "platform/media/audio_log.h"
#include "platform/scene/director.h"
#include "platform/scene/scheduler.h"
#include "platform/system/journal.h"
#include "platform/system/native_bridge.h"

namespace stage {

class ClipPlayer;
class DesktopHost;
class FileUtils;
class HttpClient;
class SettingsStore;
class SoundPlayer;
class TextStore;
class TextureCache;
class UrlOpener;

struct PlatformOptions {
    std::string resourceRoot;
    std::string writablePath;
    // Wall-clock seconds since 1970 at virtual time 0 (headless); negative: the real clock.
    double clockStart = -1;
};

// The framework's services for one run of the application. Exactly one is
// current at a time; screens reach it through Platform::get().
class Platform {
  public:
    Platform(std::unique_ptr<Backend> backend, PlatformOptions options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static Platform& get();
    // The system's wall clock, seconds since 1970.
    static double realSeconds();
    static bool exists();

    Backend& backend() { return *backend_; }
    Director& director() { return *director_; }
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }
    EventDispatcher& events() { return events_; }
    MainQueue& mainQueue() { return queue_; }
    BackgroundWork& background() { return background_; }
    FileUtils& files() { return *files_; }
    SettingsStore& settings() { return *settings_; }
    TextStore& texts() { return *texts_; }
    TextureCache& textures() { return *textures_; }
    SoundPlayer& sound() { return *sound_; }
    ClipPlayer& clips() { return *clips_; }
    AudioLog& audioLog() { return audioLog_; }
    TextInput& textInput() { return textInput_; }
    Journal& journal() { return journal_; }
    HttpClient& http() { return *http_; }
    UrlOpener& urlOpener() { return *urlOpener_; }
    NativeBridge& bridge() { return bridge_; }
    // The host side of the bridge on the desktop, installed at start.
    DesktopHost& desktopHost() { return *desktopHost_; }

    // Virtual seconds since start.
    double now() const { return now_; }
    // Wall-clock seconds since 1970: virtual when a start was given.
    double wallClock() const;

    // Advances time by dt: sound moves on always; a frame runs only while
    // the director animates.
    void step(double dt);

  private:
    // Clears what an earlier run left half-written; says once when nothing can
    // be stored, and returns whether something can.
    bool checkDataFolder();

    std::unique_ptr<Backend> backend_;
    PlatformOptions options_;
    double now_ = 0;
    double realStart_ = 0;
    MainQueue queue_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    AudioLog audioLog_;
    TextInput textInput_;
    Journal journal_;
    NativeBridge bridge_{journal_};
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<TextStore> texts_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SoundPlayer> sound_;
    std::unique_ptr<ClipPlayer> clips_;
    std::unique_ptr<Director> director_;
    // After the services it uses, so requests in flight end before they go.
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<DesktopHost> desktopHost_;
    std::unique_ptr<UrlOpener> urlOpener_;
    // Last, so its jobs end before anything they may use goes.
    BackgroundWork background_{queue_};
};

}  // namespace stage
