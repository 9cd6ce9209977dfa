#pragma once

#include <memory>
#include <string>

#include "platform/base/geometry.h"

namespace stage {

class AudioDevice;
class Node;
class Texture;

// A decoded (or, headless, merely measured) picture. `pixels` belongs to the
// backend that made it; the headless backend leaves it empty.
struct ImageData {
    int width = 0;
    int height = 0;
    std::shared_ptr<void> pixels;
    bool ok() const { return width > 0 && height > 0; }
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextStyle {
    std::string font;  // a system font name ("Arial") or a font file (resource path)
    float fontSize = 12;
    Size dimensions;  // 0 x 0: no text box, the label is as large as its text
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
};

enum class TransitionKind {
    None,
    Fade,
    FlipX,
    FlipY,
    SlideInL,
    SlideInR,
    PageTurnForward,
    PageTurnBackward,
    SplitCols,
    SplitRows,
    FadeDownTiles,
    RotoZoom,
};
const char* transitionName(TransitionKind kind);

// What to draw this frame: the running scene, or both sides of a transition.
struct FrameView {
    Node* scene = nullptr;
    Node* outgoing = nullptr;  // set while a transition runs
    TransitionKind transition = TransitionKind::None;
    float progress = 0;  // 0..1 through the transition
    Vec2 origin;         // where the scenes' origin lies in the window, in window pixels
};

// Everything the framework asks of the machine it runs on.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    virtual Size windowSize() const = 0;
    // Decodes a picture file. Called on the texture loader's thread.
    virtual ImageData loadImage(const std::string& path) = 0;
    // Called on the main thread when a decode of `path` is queued for the
    // loader: a backend whose loader thread reads files slowly reads it now.
    virtual void prepareImage(const std::string& /*path*/) {}
    // Called on the main thread once a picture loaded ahead of its use is
    // cached: a backend may make its drawable form now, not in the frame
    // that first shows it.
    virtual void prepareTexture(Texture& /*texture*/) {}
    // Size of a label's text. `style.font` is already resolved (a system name or a full path).
    virtual Size measureText(const TextStyle& style, const std::string& text) = 0;
    // Whether the text's measured size lies within `room`. A backend may stop
    // laying out a long text as soon as its lines outgrow the room's height.
    virtual bool textFits(const TextStyle& style, const std::string& text, Size room) {
        Size s = measureText(style, text);
        return s.width <= room.width && s.height <= room.height;
    }
    virtual AudioDevice& audio() = 0;
    // When true the texture loader's work takes no virtual time: each frame
    // waits for the decodes requested before it, so runs are repeatable; and
    // a frame with HTTP requests in flight waits up to its length for them.
    virtual bool deterministicLoading() const { return false; }
    virtual void render(const FrameView&) {}
    // Writes the last frame as a PNG. False, with a reason, where there are no pixels.
    virtual bool savePng(const std::string& path, std::string& error) {
        (void)path;
        error = "this backend draws no pixels";
        return false;
    }
};

}  // namespace stage
