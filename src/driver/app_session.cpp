/*
 * Turns scripted commands into input events, app life-cycle calls and fixed time steps on one
 * platform. Touch commands map window percentages to a scene point, hand the event to the platform
 * and then step one frame, while key and text commands step none, so the caller advances time
 * afterwards. Commands that take a name walk the running scene's node tree afresh on each call, so
 * they see the tree as the last step left it.
 */
#include "driver/app_session.h"

#include <cmath>

#include "app/screen.h"
#include "driver/node_query.h"
#include "driver/state_dump.h"
#include "platform/event/text_input.h"
#include "platform/scene/layer.h"
#include "routes/screen_routes.h"

using namespace stage;

AppSession::AppSession(std::unique_ptr<Backend> backend, PlatformOptions options)
    : platform_(std::make_unique<Platform>(std::move(backend), std::move(options))) {
    installNavigator(&ScreenRoutes::table());
}

// Runs before the members are destroyed, so the navigator is withdrawn while the app and platform
// still exist; `app_` then goes before `platform_`, the reverse of their declaration.
AppSession::~AppSession() {
    installNavigator(nullptr);
}

void AppSession::boot() {
    app_.initGLContextAttrs();
    app_.applicationDidFinishLaunching();
}

bool AppSession::ended() const {
    return platform_->director().hasEnded();
}

// Does nothing once the director has ended, so the touch commands need no check of their own
// before stepping.
void AppSession::frame() {
    if (!ended()) {
        platform_->step(kFrame);
    }
}

void AppSession::wait(double seconds) {
    // Rounds to the nearest frame: 1 second gives 40 frames, while 0.01 seconds is 0.4 of a frame
    // and runs none.
    long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames && !ended(); ++i) {
        frame();
    }
}

Vec2 AppSession::toScene(float xPercent, float yPercent) const {
    const Director& director = platform_->director();
    Size win = director.getWindowSize();
    return director.windowToScene(Vec2(win.width * xPercent / 100, win.height * yPercent / 100));
}

namespace {
// Touches reach no screen while a transition runs.
Node* touchRoot(Director& d) {
    return d.isInTransition() ? nullptr : d.getRunningScene();
}
}  // namespace

void AppSession::down(float xPercent, float yPercent) {
    platform_->events().touchBegan(touchRoot(platform_->director()), touchId_,
                                   toScene(xPercent, yPercent));
    frame();
}

// Takes no root node, unlike the began event; the shared `touchId_` ties the move to the earlier
// down.
void AppSession::move(float xPercent, float yPercent) {
    platform_->events().touchMoved(touchId_, toScene(xPercent, yPercent));
    frame();
}

void AppSession::up(float xPercent, float yPercent) {
    platform_->events().touchEnded(touchId_, toScene(xPercent, yPercent));
    frame();
}

void AppSession::tapAt(Vec2 point) {
    platform_->events().touchBegan(touchRoot(platform_->director()), touchId_, point);
    // This frame runs with the finger still down, so press and release fall in separate steps; a
    // tap takes two frames, 0.05 seconds.
    frame();
    platform_->events().touchEnded(touchId_, point);
    frame();
}

void AppSession::tap(float xPercent, float yPercent) {
    tapAt(toScene(xPercent, yPercent));
}

Node* AppSession::findTouchableNode(const std::string& name) const {
    Rect window = node_query::windowInScene(platform_->director());
    Node* found = nullptr;
    node_query::forEach(platform_->director().getRunningScene(), [&](Node& n) {
        NodeInfo info;
        n.inspect(info);
        bool named = info.picture == name || (info.hasText && info.text == name);
        if (named && node_query::isOnscreen(n, window)) {
            found = &n;  // later in draw order is on top
        }
    });
    return found;
}

bool AppSession::tapNode(const std::string& name) {
    Node* n = findTouchableNode(name);
    if (!n) {
        return false;
    }
    // The centre is passed by value and the node is not used again, so the tap's frames may remove
    // it from the scene.
    tapAt(node_query::centre(*n));
    return true;
}

void AppSession::key(int code) {
    Node* scene = platform_->director().getRunningScene();
    platform_->events().keyPressed(scene, code);
    platform_->events().keyReleased(scene, code);
}

bool AppSession::type(const std::string& text) {
    TextInputClient* c = platform_->textInput().focused();
    if (!c) {
        return false;
    }
    c->insertText(text);
    return true;
}

bool AppSession::erase(int count) {
    TextInputClient* c = platform_->textInput().focused();
    if (!c) {
        return false;
    }
    // A count of zero or less deletes nothing but still returns true, since a box has the focus.
    for (int i = 0; i < count; ++i) {
        c->deleteBackward();
    }
    return true;
}

AppSession::Focus AppSession::focusBox(const std::string& name) {
    // At most nine digits, so the largest value, 999999999, fits an int and std::stoi below cannot
    // throw; a signed name such as "-1" is never compared with tags.
    bool isNumber = !name.empty() && name.size() < 10 &&
                    name.find_first_not_of("0123456789") == std::string::npos;
    TextInputClient* target = nullptr;
    Focus refused = Focus::NoMatch;
    node_query::forEach(platform_->director().getRunningScene(), [&](Node& n) {
        auto* client = dynamic_cast<TextInputClient*>(&n);
        // The walk goes on after a hit, so this check keeps the first usable box, where
        // findTouchableNode keeps the last match.
        if (!client || target) {
            return;
        }
        NodeInfo info;
        n.inspect(info);
        if (!(info.hasPlaceholder && info.placeholder == name) &&
            !(info.hasText && info.text == name) && !(isNumber && n.getTag() == std::stoi(name))) {
            return;
        }
        // A box nobody could type into takes no focus; a usable one later in the tree still may.
        if (!n.isEffectivelyVisible()) {
            // Keeps the reason of the first refused match: a hidden box followed by a disabled one
            // reports Hidden. It is returned only when no box is usable.
            refused = refused == Focus::NoMatch ? Focus::Hidden : refused;
        } else if (info.hasEnabled && !info.enabled) {
            refused = refused == Focus::NoMatch ? Focus::Disabled : refused;
        } else {
            target = client;
        }
    });
    if (!target) {
        return refused;
    }
    // Focus is given after the walk, so nothing it sets off can change the tree while it is being
    // traversed.
    target->attachWithIME();
    return Focus::Focused;
}

bool AppSession::focus(const std::string& name) {
    return focusBox(name) == Focus::Focused;
}

void AppSession::background() {
    app_.applicationDidEnterBackground();
}

void AppSession::foreground() {
    app_.applicationWillEnterForeground();
}

std::string AppSession::screenName() const {
    Scene* scene = platform_->director().getRunningScene();
    if (!scene) {
        return {};
    }
    // Looks only at the scene's direct children and takes the first Screen; without one the name
    // is empty.
    for (auto& child : scene->getChildren()) {
        if (auto* s = dynamic_cast<Screen*>(child.get())) {
            return s->screenName();
        }
    }
    return {};
}

std::string AppSession::dump() const {
    return dumpState(*platform_, screenName(), ended());
}

bool AppSession::shot(const std::string& path, std::string& error) {
    return platform_->backend().savePng(path, error);
}
