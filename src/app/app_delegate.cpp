#include "app/app_delegate.h"

#include "app/loading_sence.h"
#include "app/portrait_frame.h"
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

bool AppDelegate::applicationDidFinishLaunching() {
    auto& platform = Platform::get();
    platform.texts().loadFromFile(platform.files().fullPathForFilename("strings.plist"));
    auto& director = platform.director();
    if (!director.getOpenGLView()) {
        director.setOpenGLView(std::make_unique<GLView>(GLView{"Velmora"}));
    }
    director.setSceneFrame(portraitFrame(director.getWindowSize()));
    director.setDisplayStats(false);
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
