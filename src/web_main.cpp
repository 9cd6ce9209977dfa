// The browser's entry: the real app on the window backend, one frame loop
// pass per animation frame, and the script driver as window.velmora (see
// web/page.js). Scripts run in virtual time: the real-time loop pauses
// while a script runs and takes up again from the time it finishes.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "driver/app_session.h"
#include "driver/script_runner.h"
#include "platform/backend/web/web_window.h"
#include "platform/base/json_writer.h"

namespace {

// Where the page puts the resources (fetched on demand) and the origin's storage.
constexpr const char* kResources = "/res";
constexpr const char* kData = "/data";

struct WebApp {
    std::unique_ptr<AppSession> session;
    std::unique_ptr<stage::web::WebWindow> window;
    bool announcedEnd = false;
};

// Lives as long as the page.
WebApp* app = nullptr;

double nowSeconds() {
    return emscripten_get_now() / 1000.0;
}

void tick() {
    if (app->window->ended()) {
        if (!app->announcedEnd) {
            app->announcedEnd = true;
            EM_ASM(Module.velmoraEnded());
        }
        return;
    }
    app->window->tick(nowSeconds());
}

char* copyOut(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

// Runs input that arrived outside an animation frame at once, so a tap on an
// edit box opens the phone's keyboard within the same touch.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_pump() {
    if (app) {
        app->window->pump();
    }
}

// Runs script lines; the result is JSON {"code", "error", "notes"}, freed by the caller.
extern "C" EMSCRIPTEN_KEEPALIVE char* velmora_run(const char* lines) {
    std::string error;
    std::ostringstream notes;
    int code = 2;
    std::istringstream in(lines ? lines : "");
    std::vector<ScriptRunner::Command> commands;
    if (ScriptRunner::parse(in, commands, error)) {
        // Touches and keys that came before the script take effect first.
        app->window->pump();
        // The page shows the last state once the script is done.
        app->window->beginScript();
        ScriptRunner runner(*app->session);
        code = runner.runBooted(commands, error, notes);
        app->window->endScript(nowSeconds());
    }
    stage::JsonWriter json;
    json.beginObject();
    json.key("code").value(code);
    json.key("error").value(error);
    json.key("notes").value(notes.str());
    json.endObject();
    return copyOut(json.str());
}

// The driver's dump, freed by the caller.
extern "C" EMSCRIPTEN_KEEPALIVE char* velmora_dump() {
    return copyOut(app->session->dump());
}

int main() {
    int width = EM_ASM_INT({ return Math.max(1, Math.round(window.innerWidth)); });
    int height = EM_ASM_INT({ return Math.max(1, Math.round(window.innerHeight)); });
    std::string error;
    auto backend = stage::web::WebWindow::openCanvas(width, height, error);
    if (!backend) {
        EM_ASM({ Module.velmoraFailed(UTF8ToString($0)); }, error.c_str());
        return 2;
    }
    app = new WebApp();
    app->session = std::make_unique<AppSession>(std::move(backend),
                                                stage::PlatformOptions{kResources, kData, -1});
    app->window =
        std::make_unique<stage::web::WebWindow>(app->session->platform(), app->session->app());
    app->session->boot();
    app->window->restart(nowSeconds());
    EM_ASM(Module.velmoraStarted());
    emscripten_set_main_loop(tick, 0, 0);
    return 0;
}
