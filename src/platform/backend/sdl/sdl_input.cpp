/*
 * Turns SDL events into the platform's touches, back key, text input and life-cycle signals.
 * translateEvent() takes one event at a time and delivers input directly, while quitting and
 * moving to or from the background are returned as a LoopSignal for the caller to act on.
 * InputState carries what must be remembered between events: the mouse button, the back keys held
 * down and whether the app is in the background. followTextFocus() then brings SDL's text input in
 * line with the focused client.
 */
#include "platform/backend/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "platform/event/text_input.h"
#include "platform/platform.h"
#include "platform/scene/layer.h"

namespace stage::sdl {

namespace {

// Mouse positions count down from the top, scene positions up from the bottom. With a 480 x 800
// window shown at 960 x 1600 points, the mouse at (480, 400) is scaled by 0.5 and becomes (240,
// 800 - 200) = (240, 600), before windowToScene() is applied. An empty size falls back to a factor
// of 1 instead of dividing by zero.
Vec2 toScene(Platform& p, Size points, int x, int y) {
    Size window = p.director().getWindowSize();
    float kx = points.width > 0 ? window.width / points.width : 1;
    float ky = points.height > 0 ? window.height / points.height : 1;
    return p.director().windowToScene(Vec2(float(x) * kx, window.height - float(y) * ky));
}

// Touches reach no screen while a transition runs.
Node* touchRoot(Director& d) {
    return d.isInTransition() ? nullptr : d.getRunningScene();
}

bool isBackKey(SDL_Keycode k) {
    return k == SDLK_ESCAPE || k == SDLK_AC_BACK || k == SDLK_BACKSPACE;
}

LoopSignal handleKey(const SDL_KeyboardEvent& key, Platform& p, InputState& s) {
    SDL_Keycode code = key.keysym.sym;
    TextInputClient* focused = p.textInput().focused();
    if (key.type == SDL_KEYDOWN) {
        // A focused client gets Backspace before it can count as a back key, repeats included, so
        // holding it down goes on deleting.
        if (focused && code == SDLK_BACKSPACE) {
            focused->deleteBackward();
            return LoopSignal::None;
        }
        if (focused && (code == SDLK_RETURN || code == SDLK_KP_ENTER)) {
            focused->insertText("\n");
            return LoopSignal::None;
        }
        // One press is reported per key until it is let go: repeats are skipped, and the list
        // catches a second key-down without a key-up.
        if (isBackKey(code) && !key.repeat &&
            std::find(s.backKeysDown.begin(), s.backKeysDown.end(), code) == s.backKeysDown.end()) {
            s.backKeysDown.push_back(code);
            p.events().keyPressed(p.director().getRunningScene(), kBackKeyCode);
        }
        return LoopSignal::None;
    }
    // A release is passed on only if its press was. A Backspace that deleted text is not in the
    // list, so letting it go stays silent even if the focus has gone by then.
    auto it = std::find(s.backKeysDown.begin(), s.backKeysDown.end(), code);
    if (it != s.backKeysDown.end()) {
        s.backKeysDown.erase(it);
        p.events().keyReleased(p.director().getRunningScene(), kBackKeyCode);
    }
    return LoopSignal::None;
}

// Minimising and the system's own background event can both arrive for one change; the flag lets
// only the first through.
LoopSignal goBackground(Platform& p, InputState& s) {
    if (s.background) {
        return LoopSignal::None;
    }
    s.background = true;
    // The touches are cancelled below, so the later button release must not end one again.
    s.mouseDown = false;
    p.events().cancelAllTouches();
    return LoopSignal::Background;
}

LoopSignal goForeground(InputState& s) {
    if (!s.background) {
        return LoopSignal::None;
    }
    s.background = false;
    return LoopSignal::Foreground;
}

}  // namespace

LoopSignal translateEvent(const SDL_Event& e, Platform& p, InputState& s, Size points) {
    switch (e.type) {
        case SDL_QUIT:
            return LoopSignal::Quit;
        case SDL_MOUSEBUTTONDOWN:
            // A second press without a release in between would begin the same touch id twice.
            if (e.button.button == SDL_BUTTON_LEFT && !s.mouseDown) {
                s.mouseDown = true;
                p.events().touchBegan(touchRoot(p.director()), kMouseTouchId,
                                      toScene(p, points, e.button.x, e.button.y));
            }
            return LoopSignal::None;
        case SDL_MOUSEMOTION:
            // Moving the mouse with no button down is not a touch.
            if (s.mouseDown) {
                p.events().touchMoved(kMouseTouchId, toScene(p, points, e.motion.x, e.motion.y));
            }
            return LoopSignal::None;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && s.mouseDown) {
                s.mouseDown = false;
                p.events().touchEnded(kMouseTouchId, toScene(p, points, e.button.x, e.button.y));
            }
            return LoopSignal::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return handleKey(e.key, p, s);
        case SDL_TEXTINPUT:
            if (TextInputClient* c = p.textInput().focused()) {
                c->insertText(e.text.text);
            }
            return LoopSignal::None;
        case SDL_TEXTEDITING:
            if (TextInputClient* c = p.textInput().focused()) {
                c->setCompositionText(e.edit.text);
            }
            return LoopSignal::None;
        case SDL_APP_WILLENTERBACKGROUND:
            return goBackground(p, s);
        case SDL_APP_DIDENTERFOREGROUND:
            return goForeground(s);
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                return goBackground(p, s);
            }
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                return goForeground(s);
            }
            return LoopSignal::None;
        default:
            return LoopSignal::None;
    }
}

void followTextFocus(Platform& p, Size points) {
    TextInputClient* focused = p.textInput().focused();
    // Comparing with SDL's own state means that starting and stopping happen only when the focus
    // appears or goes, not on each call.
    bool active = SDL_IsTextInputActive() == SDL_TRUE;
    if (focused && !active) {
        SDL_StartTextInput();
        // A client that is not a node has no place on screen, so it gets text input without a
        // rectangle.
        if (auto* node = dynamic_cast<Node*>(focused)) {
            Size window = p.director().getWindowSize();
            Rect r = node->worldBoundingBox();
            r.origin = p.director().sceneToWindow(r.origin);
            float kx = window.width > 0 ? points.width / window.width : 1;
            float ky = window.height > 0 ? points.height / window.height : 1;
            // The way back from toScene()'s flip and scaling: SDL wants the top edge, which is
            // maxY() in scene terms. In an 800 high window shown at 1600 points, a box whose top
            // is at 600 gets y = (800 - 600) * 2 = 400.
            SDL_Rect rect{int(r.minX() * kx), int((window.height - r.maxY()) * ky),
                          int(r.size.width * kx), int(r.size.height * ky)};
            SDL_SetTextInputRect(&rect);
        }
    } else if (!focused && active) {
        SDL_StopTextInput();
    }
}

}  // namespace stage::sdl
