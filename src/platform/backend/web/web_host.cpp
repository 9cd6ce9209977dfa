#include "platform/backend/web/web_host.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/backend/web/web_clip_keeper.h"
#include "platform/base/utf8.h"
#include "platform/event/text_input.h"
#include "platform/platform.h"
#include "platform/system/url_opener.h"

namespace stage::web {

namespace {

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    SDL_Event event{};
    event.type = e->hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&event);
    return EM_FALSE;
}

void pushKey(SDL_Keycode code) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
    }
}

// SDL's text events hold at most 31 bytes: longer text goes in pieces cut between characters.
void pushText(const std::string& text, bool composing) {
    constexpr size_t kMax = sizeof(SDL_TextInputEvent::text) - 1;
    size_t at = 0;
    do {
        size_t end = at;
        while (end < text.size()) {
            char32_t c = 0;
            size_t next = end + utf8::decodeAt(text, end, c);
            if (next - at > kMax) {
                break;
            }
            end = next;
        }
        SDL_Event event{};
        if (composing) {
            event.type = SDL_TEXTEDITING;
            std::memcpy(event.edit.text, text.data() + at, end - at);
        } else {
            event.type = SDL_TEXTINPUT;
            std::memcpy(event.text.text, text.data() + at, end - at);
        }
        SDL_PushEvent(&event);
        at = end;
    } while (at < text.size() && !composing);
}

// A page opens in a new tab, with no hold on this one.
bool openTab(const std::string&, const std::vector<std::string>& args) {
    if (args.empty()) {
        return false;
    }
    // With "noopener" the browser hands back no window, whether or not it opened one.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, args.front().c_str());
    return true;
}

}  // namespace

WebHost::WebHost(Platform& platform) : platform_(platform) {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, visibilityChanged);
    UrlOpener::setDefaultLauncher(&openTab);
    platform_.setClipKeeper(std::make_unique<WebClipKeeper>());
}

WebHost::~WebHost() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    UrlOpener::setDefaultLauncher({});
}

void WebHost::followTextFocus() {
    bool focused = platform_.textInput().focused() != nullptr;
    if (focused == typing_) {
        return;
    }
    typing_ = focused;
    // The page's keyboard field: see web/page.js.
    // clang-format off
    EM_ASM({ if (Module.velmoraTyping) Module.velmoraTyping(!!$0); }, focused ? 1 : 0);
    // clang-format on
}

}  // namespace stage::web

// Called by the page: text typed or being composed on the phone's keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_text(const char* text, int composing) {
    stage::web::pushText(text ? text : "", composing != 0);
}

// Called by the page: 8 backspace, 13 return, 6 the browser's back gesture.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_key(int which) {
    switch (which) {
        case 8:
            stage::web::pushKey(SDLK_BACKSPACE);
            break;
        case 13:
            stage::web::pushKey(SDLK_RETURN);
            break;
        case 6:
            stage::web::pushKey(SDLK_AC_BACK);
            break;
        default:
            break;
    }
}
