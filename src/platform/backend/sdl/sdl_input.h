#pragma once

#include <SDL.h>

#include <vector>

#include "platform/base/geometry.h"

namespace stage {
class Platform;
}

namespace stage::sdl {

// What the frame loop must do after an event.
enum class LoopSignal { None, Quit, Background, Foreground };

struct InputState {
    bool mouseDown = false;
    bool background = false;
    std::vector<SDL_Keycode> backKeysDown;  // pressed keys whose press went out as "back"
};

// The back key's code, shared with escape.
constexpr int kBackKeyCode = 6;
// The mouse is one finger.
constexpr int kMouseTouchId = 1;

// Hands one SDL event to the platform: the left mouse button as a touch
// (window points converted to scene pixels, origin bottom-left), escape, the
// Android back key and backspace outside an edit box as the back key, typed
// and composed text to the focused edit box. `windowPoints` is the window's
// size in the units SDL reports mouse positions in.
LoopSignal translateEvent(const SDL_Event& event, Platform& platform, InputState& state,
                          Size windowPoints);

// Starts SDL text input (and places the input method's window) while an
// edit box has the focus, stops it otherwise.
void followTextFocus(Platform& platform, Size windowPoints);

}  // namespace stage::sdl
