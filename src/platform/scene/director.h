#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace stage {

class Scene;
class Platform;

// The surface the director draws on; its name titles the window.
struct GLView {
    std::string name;
};

// Shows one scene at a time. Replacing takes effect at the start of the next
// frame, so code after the request still sees the old screen.
class Director {
  public:
    explicit Director(Platform& platform);
    ~Director();

    void runWithScene(std::shared_ptr<Scene> scene);
    void replaceScene(std::shared_ptr<Scene> scene);
    void replaceScene(std::shared_ptr<Scene> scene, TransitionKind kind, float duration);
    // Ends the application at the end of the current frame.
    void end();
    bool hasEnded() const { return ended_; }

    Scene* getRunningScene() const;
    bool isInTransition() const { return outgoing_ != nullptr; }
    TransitionKind transitionKind() const { return kind_; }
    float transitionProgress() const;

    // The size scenes lay out in: the scene frame's.
    Size getWinSize() const;
    // The whole window, in pixels.
    Size getWindowSize() const;
    // Where scenes lie in the window (pixels, origin bottom-left): drawing
    // moves a scene's origin to the frame's and touches are moved into it;
    // what lies outside the frame is still drawn. The whole window unless set.
    void setSceneFrame(Rect frame) { frame_ = frame; }
    Rect getSceneFrame() const;
    // A window point in scene coordinates, and back.
    Vec2 windowToScene(Vec2 p) const { return p - getSceneFrame().origin; }
    Vec2 sceneToWindow(Vec2 p) const { return p + getSceneFrame().origin; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() {
        animating_ = true;
        needsRedraw_ = true;
    }
    bool isAnimating() const { return animating_; }
    GLView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(std::unique_ptr<GLView> view) { view_ = std::move(view); }
    void setDisplayStats(bool on) { displayStats_ = on; }
    unsigned long long frames() const { return frames_; }
    // Frames handed to the backend to draw: those that showed something new.
    unsigned long long framesDrawn() const { return framesDrawn_; }
    // The next frame is drawn even if no node changed (the window was
    // uncovered or resized and lost its pixels).
    void setNeedsRedraw() { needsRedraw_ = true; }

    // One frame: swap in a requested scene, drain the main queue, run hooks
    // and actions, move the transition on, and draw when anything drawn
    // changed: a node (Node::drawingGeneration), the scene, or a transition.
    void drawFrame(float dt);
    // Drops every scene (the application is going away).
    void purge();

  private:
    void applyPendingScene();
    void finishTransition();

    Platform& platform_;
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;
    std::shared_ptr<Scene> outgoing_;
    TransitionKind nextKind_ = TransitionKind::None;
    float nextDuration_ = 0;
    TransitionKind kind_ = TransitionKind::None;
    float duration_ = 0;
    float elapsed_ = 0;
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    bool ended_ = false;
    bool displayStats_ = false;
    unsigned long long frames_ = 0;
    unsigned long long framesDrawn_ = 0;
    // What the last drawn frame showed.
    unsigned long long drawnGeneration_ = 0;
    const Scene* drawnScene_ = nullptr;
    bool needsRedraw_ = true;
    std::unique_ptr<GLView> view_;
    Rect frame_;
};

}  // namespace stage
