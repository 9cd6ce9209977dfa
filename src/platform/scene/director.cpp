/*
 * Owns the running scene, the requested one and, during a transition, the one on its way out. A
 * request is only stored; the next frame swaps it in, then drains the queue, updates the scheduler
 * and actions, advances the transition and renders if something changed. Each scene taken off the
 * screen gets onExit and then cleanup, whether by a plain swap, a finished transition or a purge.
 */
#include "platform/scene/director.h"

#include <algorithm>

#include "platform/media/texture_cache.h"
#include "platform/platform.h"
#include "platform/scene/layer.h"
#include "platform/system/http_client.h"

namespace stage {

const char* transitionName(TransitionKind kind) {
    switch (kind) {
        case TransitionKind::None:
            return "none";
        case TransitionKind::Fade:
            return "fade";
        case TransitionKind::FlipX:
            return "flipX";
        case TransitionKind::FlipY:
            return "flipY";
        case TransitionKind::SlideInL:
            return "slideInL";
        case TransitionKind::SlideInR:
            return "slideInR";
        case TransitionKind::PageTurnForward:
            return "pageTurn";
        case TransitionKind::PageTurnBackward:
            return "pageTurnBackward";
        case TransitionKind::SplitCols:
            return "splitCols";
        case TransitionKind::SplitRows:
            return "splitRows";
        case TransitionKind::FadeDownTiles:
            return "fadeDown";
        case TransitionKind::RotoZoom:
            return "rotoZoom";
    }
    return "none";
}

Director::Director(Platform& platform) : platform_(platform) {}

Director::~Director() {
    purge();
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) {
        return;
    }
    if (running_) {
        // Only the first scene enters inside this call; with one already running, the new one
        // waits for the next frame.
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    running_->onEnter();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    replaceScene(std::move(scene), TransitionKind::None, 0);
}

void Director::replaceScene(std::shared_ptr<Scene> scene, TransitionKind kind, float duration) {
    if (!scene) {
        return;
    }
    // A second request before the next frame replaces the first, whose scene is then never
    // entered.
    next_ = std::move(scene);
    // A transition without a positive duration becomes a plain swap, so a running transition has a
    // length to divide by.
    nextKind_ = duration > 0 ? kind : TransitionKind::None;
    nextDuration_ = duration;
}

void Director::end() {
    ended_ = true;
}

Scene* Director::getRunningScene() const {
    return running_.get();
}

float Director::transitionProgress() const {
    if (!outgoing_ || duration_ <= 0) {
        return 0;
    }
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

Size Director::getWinSize() const {
    return getSceneFrame().size;
}

Size Director::getWindowSize() const {
    return platform_.backend().windowSize();
}

Rect Director::getSceneFrame() const {
    // A frame without a positive width and height counts as unset, and the current window size is
    // used instead.
    if (frame_.size.width > 0 && frame_.size.height > 0) {
        return frame_;
    }
    Size window = getWindowSize();
    return Rect(0, 0, window.width, window.height);
}

void Director::applyPendingScene() {
    if (!next_) {
        return;
    }
    if (outgoing_) {
        // A transition still running is cut short here, so its outgoing scene gets its exit and
        // cleanup before the slot is used again.
        finishTransition();
    }
    // Touches are cancelled while the old scene is still the running one.
    platform_.events().cancelAllTouches();
    std::shared_ptr<Scene> old = std::move(running_);
    running_ = std::move(next_);
    next_.reset();
    if (nextKind_ == TransitionKind::None) {
        if (old) {
            // In a plain swap the old scene exits before the new one enters. In a transition the
            // new one enters first, and the old one exits only when the transition ends.
            old->onExit();
            old->cleanup();
        }
        running_->onEnter();
        return;
    }
    outgoing_ = std::move(old);
    kind_ = nextKind_;
    duration_ = nextDuration_;
    elapsed_ = 0;
    running_->onEnter();
}

void Director::finishTransition() {
    if (!outgoing_) {
        return;
    }
    // The member is emptied before the callbacks, so code in onExit already sees no transition in
    // progress.
    std::shared_ptr<Scene> old = std::move(outgoing_);
    outgoing_.reset();
    kind_ = TransitionKind::None;
    needsRedraw_ = true;  // the last transition frame is not the scene alone
    old->onExit();
    old->cleanup();
}

void Director::drawFrame(float dt) {
    ++frames_;
    applyPendingScene();
    if (platform_.backend().deterministicLoading()) {
        // Done before the drain below, so pictures requested before this point complete within
        // this same frame.
        platform_.textures().waitForPendingLoads();
        // Virtual time outruns the network: a frame with requests in flight
        // gives them up to its own length of real time, so an answer (or a
        // refusal) from this machine lands in the frame after the send.
        if (platform_.http().inFlight() > 0) {
            platform_.http().waitForIdle(dt);
        }
    }
    platform_.mainQueue().drain();
    platform_.scheduler().update(dt);
    platform_.actions().update(dt);
    if (outgoing_) {
        elapsed_ += dt;
        // The small margin absorbs rounding in the summed steps, which could otherwise cost one
        // extra frame. With a duration of 0.5 and steps of 0.25, the first frame shows progress
        // 0.5 and the second ends the transition.
        if (elapsed_ + 1e-5f >= duration_) {
            finishTransition();
        }
    }
    // A still screen costs no drawing: the window keeps the last frame.
    bool changed = needsRedraw_ || outgoing_ || running_.get() != drawnScene_ ||
                   Node::drawingGeneration() != drawnGeneration_;
    if (!changed) {
        return;
    }
    // Cleared before rendering, so a redraw asked for during the render is kept for the next
    // frame.
    needsRedraw_ = false;
    drawnScene_ = running_.get();
    drawnGeneration_ = Node::drawingGeneration();
    ++framesDrawn_;
    FrameView view;
    view.scene = running_.get();
    view.outgoing = outgoing_.get();
    view.transition = outgoing_ ? kind_ : TransitionKind::None;
    view.progress = transitionProgress();
    view.origin = getSceneFrame().origin;
    platform_.backend().render(view);
}

void Director::purge() {
    // A scene requested but not yet shown was never entered, so it is dropped without exit calls.
    next_.reset();
    if (outgoing_) {
        outgoing_->onExit();
        outgoing_->cleanup();
        outgoing_.reset();
    }
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_.reset();
    }
}

}  // namespace stage
