/*
 * Starts the app and follows its lifecycle. Launching loads the texts, makes sure there is a view,
 * sets the portrait frame and the frame interval, then runs the loading scene; going to the
 * background stops the animation and returning starts it again.
 */
#include "app/app_delegate.h"

#include <filesystem>

#include "app/loading_sence.h"
#include "app/portrait_frame.h"
#include "platform/base/log.h"
#include "platform/platform.h"
#include "platform/system/file_utils.h"
#include "platform/system/text_store.h"

using namespace stage;

void AppDelegate::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

namespace {

// Without its texts the app still runs: labels stay empty, pictures and buttons work.
void loadTexts(Platform& platform) {
    const std::string path =
        (std::filesystem::path(platform.files().resourceRoot()) / "strings.plist").string();
    if (!platform.texts().loadFromFile(path)) {
        std::error_code ec;
        // The error code overload keeps the existence check from throwing, so a failed load ends
        // in a log line and the launch goes on.
        logLine("velmora: the texts file '" + path + "' is " +
                (std::filesystem::exists(path, ec) ? "not a readable property list" : "missing") +
                "; every text stays empty");
    }
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    auto& platform = Platform::get();
    loadTexts(platform);
    auto& director = platform.director();
    // A view that is already set is kept.
    if (!director.getOpenGLView()) {
        director.setOpenGLView(std::make_unique<GLView>(GLView{"Velmora"}));
    }
    director.setSceneFrame(portraitFrame(director.getWindowSize()));
    director.setDisplayStats(false);
    // An interval of 0.025 seconds is 40 frames per second.
    director.setAnimationInterval(0.025);
    director.runWithScene(LoadingSence::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Platform::get().director().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    Platform::get().director().startAnimation();
}
