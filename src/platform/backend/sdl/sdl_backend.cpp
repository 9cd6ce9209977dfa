/*
 * Builds an SDL window with its renderer, fonts and sound, and draws whole frames of the node tree
 * into it. create() sets up SDL step by step and hands back either a complete backend or null with
 * a reason, and the destructor undoes whatever was reached. render() sends a frame through the
 * scene or transition painter to the window, or by way of `frame_` when not in real time, which is
 * where readPixels() and savePng() look later. The off-screen textures follow the renderer's
 * output size through ensureTargets(), so it has to run before they are used.
 */
#include "platform/backend/sdl/sdl_backend_impl.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/backend/headless/headless_audio.h"
#include "platform/backend/sdl/decoded_image.h"
#include "platform/backend/sdl/mixer_audio.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"

namespace stage {

std::unique_ptr<Backend> createSdlBackend(const SdlOptions& options, std::string& error) {
    return sdl::SdlBackend::create(options, error);
}

}  // namespace stage

namespace stage::sdl {

namespace {

constexpr const char* kHowToGetADisplay = "run under a desktop, with xvfb-run, or add --offscreen";

#if defined(__linux__)
// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
#endif

// On X11 or Wayland a window needs a display; say so before SDL fails vaguely.
bool displayMissing() {
#if defined(__linux__)
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // These drivers open no X11 or Wayland window, so a missing display is no obstacle to them.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                   std::strcmp(driver, "kmsdrm") == 0)) {
        return false;
    }
    return !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "velmora: the window size must be positive";
        return nullptr;
    }
    if (options.offscreen) {
        // SDL_Init reads this variable to choose its video driver, so it is set before that call;
        // the 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    } else if (displayMissing()) {
        error = std::string("velmora: no display (DISPLAY is not set); ") + kHowToGetADisplay;
        return nullptr;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The offscreen driver can also be picked from the environment alone, and then gets the same
    // software renderer as the option.
    bool software = options.offscreen || (driver && std::strcmp(driver, "offscreen") == 0);
    const char* renderDriver = std::getenv("SDL_RENDER_DRIVER");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (software) {
        // Pixels in memory only: keep SDL from loading a GL stack it will not use.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    if (software || (renderDriver && std::strcmp(renderDriver, "software") == 0)) {
        // Software drawing shown through the window system's own image
        // transfer: presenting it through GL (on a software GL, often) cost
        // more than all the drawing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("velmora: cannot open a window (") + SDL_GetError() + "); " +
                kHowToGetADisplay;
        return nullptr;
    }
    // From here on an early return destroys `b`, whose destructor copes with members that are
    // still null and shuts SDL down.
    std::unique_ptr<SdlBackend> b(new SdlBackend(options));
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) {
        error = std::string("velmora: cannot start the font engine (") + TTF_GetError() + ")";
        return nullptr;
    }
    b->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) {
        error = std::string("velmora: cannot open a window (") + SDL_GetError() + "); " +
                kHowToGetADisplay;
        return nullptr;
    }
    Uint32 flags =
        SDL_RENDERER_TARGETTEXTURE | (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    // The index -1 takes the first render driver that supports the flags.
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, flags);
    // Without an accelerated renderer the window still opens, drawn in software; when software was
    // asked for in the first place a second try would be the same call.
    if (!b->renderer_ && !software) {
        b->renderer_ =
            SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!b->renderer_) {
        error = std::string("velmora: cannot draw in the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    b->fonts_ = std::make_unique<FontLibrary>();
    b->text_ = std::make_unique<TextRenderer>(b->renderer_, *b->fonts_);
    b->painter_ = std::make_unique<ScenePainter>(b->renderer_, *b->text_);
    b->transitions_ = std::make_unique<TransitionPainter>(b->renderer_);

    std::string why;
    // Sound is started apart from video so that its failure does not stop the window from opening.
    // Either failure, of the subsystem or of the mixer, leaves `audio_` null and its reason in
    // `why`; the silent device then takes its place, because audio() dereferences the pointer
    // unchecked.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        b->audio_ = MixerAudio::open(why);
    } else {
        why = SDL_GetError();
    }
    b->hasMixer_ = b->audio_ != nullptr;
    if (!b->audio_) {
        logLine("velmora: no sound device (" + why + "); running silent");
        b->audio_ = std::make_unique<HeadlessAudio>();
    }
    if (!b->ensureTargets()) {
        error = std::string("velmora: cannot draw off the screen (") + SDL_GetError() + ")";
        return nullptr;
    }
    return b;
}

// Also runs for a backend that create() gave up on halfway, so each handle may still be null.
SdlBackend::~SdlBackend() {
    // Sound and textures first: they belong to the mixer and the renderer.
    audio_.reset();
    // The reverse of the order of creation: the painter was given the text renderer and the text
    // renderer the fonts, so each goes before what it refers to.
    transitions_.reset();
    painter_.reset();
    text_.reset();
    fonts_.reset();
    // Destroying a renderer frees its textures too, so these handles must be released while the
    // renderer still exists.
    for (SDL_Texture* t : {frame_, outgoing_, incoming_}) {
        if (t) {
            SDL_DestroyTexture(t);
        }
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        Mix_Quit();
    }
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

// Unlike windowSize(), which stays at the size asked for, this follows the real window; the
// options only serve until there is one.
Size SdlBackend::windowPoints() const {
    int w = options_.width, h = options_.height;
    if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
    }
    return Size(float(w), float(h));
}

namespace {

// SDL keeps an error text per thread (a failed decode sets one) and frees it
// only for threads it started itself; the texture loader's is ours.
struct SdlThreadMemory {
    ~SdlThreadMemory() { SDL_TLSCleanup(); }
};

}  // namespace

ImageData SdlBackend::loadImage(const std::string& path) {
    if (std::this_thread::get_id() != mainThread_) {
        // Built the first time a thread gets here and destroyed when that thread ends, so the
        // cleanup runs once per loading thread however many pictures it loads. The thread that
        // constructed the backend is left out.
        thread_local SdlThreadMemory freedAtThreadEnd;
    }
    std::vector<unsigned char> bytes;
    // Bytes that were read ahead only need decoding here; otherwise the decoder is given the path.
    if (pictures_.take(path, bytes)) {
        return decodeImageBytes(bytes);
    }
    return decodeImage(path);
}

void SdlBackend::prepareImage(const std::string& path) {
    if (readAhead_) {
        pictures_.read(path);
    }
}

void SdlBackend::prepareTexture(Texture& texture) {
    if (drawing_) {
        textureFor(renderer_, texture, nullptr);
    }
}

Size SdlBackend::measureText(const TextStyle& style, const std::string& text) {
    return text_->measure(style, text, false);
}

bool SdlBackend::textFits(const TextStyle& style, const std::string& text, Size room) {
    return text_->fits(style, text, false, room);
}

SDL_Texture* SdlBackend::makeTarget(int w, int h) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// Gives all three textures the renderer's output size, and returns at once while that size is
// unchanged, so calling it for every frame is cheap. False means a texture could not be made, and
// the caller must not draw.
bool SdlBackend::ensureTargets() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The query leaves zeros when it fails, and a texture cannot have an empty size.
    if (w <= 0 || h <= 0) {
        w = options_.width;
        h = options_.height;
    }
    if (frame_ && w == outW_ && h == outH_) {
        return true;
    }
    for (SDL_Texture** t : {&frame_, &outgoing_, &incoming_}) {
        if (*t) {
            SDL_DestroyTexture(*t);
        }
        *t = makeTarget(w, h);
        if (!*t) {
            return false;
        }
    }
    // The finished frame replaces what the window shows, so its copy must not blend as the two
    // transition textures do.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    outW_ = w;
    outH_ = h;
    // A new target's contents are undefined; clearing it makes a read before the first frame give
    // black.
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

// With drawing off the frame is dropped without a trace, whereas a held frame sets `held_`, so
// that the loop can ask for a redraw later. Neither counts as rendered.
void SdlBackend::render(const FrameView& view) {
    if (!drawing_) {
        return;
    }
    if (holding_) {
        held_ = true;
        return;
    }
    if (!ensureTargets()) {
        return;
    }
    ++rendered_;
    Size win = windowSize();
    // Above 1 on a high-density display: a 480 wide window with 960 pixels of output gives 2. The
    // width alone decides it, for both axes.
    float scale = float(outW_) / win.width;
    // A null `target` is the window itself. A null `scene` still clears the target to black.
    auto paintInto = [&](SDL_Texture* target, Node* scene) {
        SDL_SetRenderTarget(renderer_, target);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (scene) {
            painter_->paint(*scene, win, view.origin, scale);
        }
    };
    // In the window's own loop nothing reads a frame back: it is drawn
    // straight into the window, sparing a whole-window copy per frame.
    SDL_Texture* final = realTime_ ? nullptr : frame_;
    // With no outgoing scene there is nothing to change from, so the new scene is drawn plainly.
    bool transition = view.outgoing && view.transition != TransitionKind::None;
    // Only the window can be patched this way, as the painter compares with the frame it last drew
    // there. There is no clear here, since it would wipe the pixels that are to be kept.
    if (changedOnly_ && !final && !transition && view.scene) {
        SDL_SetRenderTarget(renderer_, nullptr);
        painter_->paintChanged(*view.scene, win, view.origin, scale, outW_, outH_);
    } else if (transition) {
        // The window is about to show a blend that the painter has no record of, so the next
        // changed-only frame must start from nothing.
        painter_->forgetFrame();
        // Each scene is drawn whole into its own texture, and the transition then combines the two
        // according to `progress`.
        paintInto(outgoing_, view.outgoing);
        paintInto(incoming_, view.scene);
        SDL_SetRenderTarget(renderer_, final);
        transitions_->paint(view.transition, view.progress, outgoing_, incoming_, outW_, outH_);
    } else {
        painter_->forgetFrame();
        paintInto(final, view.scene);
    }
    if (final) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    text_->endFrame();
}

void SdlBackend::forgetDrawnFrame() {
    if (painter_) {
        painter_->forgetFrame();
    }
}

bool SdlBackend::readPixels(std::vector<Uint32>& out, int& width, int& height) {
    if (!ensureTargets()) {
        return false;
    }
    out.assign(size_t(outW_) * size_t(outH_), 0);
    SDL_SetRenderTarget(renderer_, frame_);
    // The last argument is the length of a row in bytes, at four bytes a pixel.
    int rc =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), outW_ * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    width = outW_;
    height = outH_;
    return rc == 0;
}

bool SdlBackend::savePng(const std::string& path, std::string& error) {
    if (!drawing_) {
        error = "frames are not drawn here while a script runs";
        return false;
    }
    std::vector<Uint32> pixels;
    int w = 0, h = 0;
    if (!readPixels(pixels, w, h)) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    // The surface borrows the memory of `pixels` instead of copying it, so the vector must outlive
    // it, and freeing the surface leaves the vector alone.
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    // Converting to RGB24 drops the alpha channel, so the picture is saved opaque.
    SDL_Surface* rgb = argb ? SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    bool ok = rgb && IMG_SavePNG(rgb, path.c_str()) == 0;
    if (!ok) {
        error = std::string("cannot write '") + path + "': " + IMG_GetError();
    }
    if (rgb) {
        SDL_FreeSurface(rgb);
    }
    if (argb) {
        SDL_FreeSurface(argb);
    }
    return ok;
}

}  // namespace stage::sdl
