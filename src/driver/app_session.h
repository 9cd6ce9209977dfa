#pragma once

#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "platform/platform.h"

namespace stage {
class Node;
}

// One run of the real app, driven step by step in virtual time: what the
// script driver's commands do, for scripts and for the end-to-end tests.
class AppSession {
  public:
    static constexpr double kFrame = 0.025;

    AppSession(std::unique_ptr<stage::Backend> backend, stage::PlatformOptions options);
    ~AppSession();

    // The host's start-up calls: context attributes, then finish launching.
    void boot();
    // Advances `seconds` of virtual time, frame by frame; stops early when the app ends.
    void wait(double seconds);
    void frame();

    // Touch phases at (x %, y %) of the whole window, origin bottom-left; each runs one frame.
    void tap(float xPercent, float yPercent);
    void down(float xPercent, float yPercent);
    void move(float xPercent, float yPercent);
    void up(float xPercent, float yPercent);
    // At a point in scene coordinates (as node_query::centre gives it).
    void tapAt(stage::Vec2 point);
    // Taps the centre of the topmost touchable node showing `name` (its picture
    // file or label text). False when there is none.
    bool tapNode(const std::string& name);
    stage::Node* findTouchableNode(const std::string& name) const;

    void key(int code);
    // Types into / erases from the focused edit box. False when none has the focus.
    bool type(const std::string& text);
    bool erase(int count);
    enum class Focus { Focused, NoMatch, Disabled, Hidden };
    // Focuses the first visible, enabled edit box whose placeholder or text
    // equals `name`, or whose tag is `name`; else why none took it.
    Focus focusBox(const std::string& name);
    bool focus(const std::string& name);

    void background();
    void foreground();

    std::string dump() const;
    [[nodiscard]] bool shot(const std::string& path, std::string& error);

    bool ended() const;
    stage::Platform& platform() { return *platform_; }
    // The app object, for a host that runs its own real-time loop beside the driver.
    AppDelegate& app() { return app_; }
    // The class name of the screen shown (the incoming one during a transition).
    std::string screenName() const;

  private:
    // The scene point under (x %, y %) of the whole window.
    stage::Vec2 toScene(float xPercent, float yPercent) const;

    std::unique_ptr<stage::Platform> platform_;
    AppDelegate app_;
    int touchId_ = 1;
};
