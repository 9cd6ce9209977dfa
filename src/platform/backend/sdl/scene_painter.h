#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend/sdl/damage.h"
#include "platform/base/geometry.h"

namespace stage {
class Label;
class LayerColor;
class Node;
class ProgressTimer;
class ScrollView;
class Sprite;
}  // namespace stage

namespace stage::sdl {

class TextRenderer;

// Draws a node tree into the renderer's current target: sprites (nine-slice
// too), labels, colour layers and progress timers, with their world
// transforms, tint, opacity (passed down to children) and the clipping of
// scroll and list views.
class ScenePainter {
  public:
    ScenePainter(SDL_Renderer* renderer, TextRenderer& text);

    // `window` is the window's size in pixels, `origin` where the scene's
    // origin lies in it; the target has `pixelScale` target pixels per window pixel.
    void paint(Node& root, Size window, Vec2 origin, float pixelScale);
    void paint(Node& root, Size window, float pixelScale) {
        paint(root, window, Vec2(), pixelScale);
    }

    // Like paint() with the clearing to black, into a target `targetW` x
    // `targetH` that still holds the frame this drew last: only the parts
    // where the draws differ from that frame's are cleared and drawn again.
    // After paint() or forgetFrame(), or at a new size, it draws everything.
    void paintChanged(Node& root, Size window, Vec2 origin, float pixelScale, int targetW,
                      int targetH);
    // The target no longer holds this painter's last frame.
    void forgetFrame() { haveLast_ = false; }

  private:
    void visit(Node& node, const Affine& parentWorld, float opacity);
    void drawSelf(Node& node, const Affine& world, float opacity);
    void drawSprite(Sprite& sprite, const Affine& world, float opacity);
    void drawNineSlice(Sprite& sprite, SDL_Texture* tex, const Affine& world, SDL_Color c,
                       bool opaque);
    void drawLabel(Label& label, const Affine& world, float opacity);
    void drawLabelInView(Label& label, const Affine& world, float scale, float opacity);
    void drawProgress(ProgressTimer& timer, const Affine& world, float opacity);
    void drawRadial(ProgressTimer& timer, SDL_Texture* tex, const Affine& world, SDL_Color c);
    void drawColor(LayerColor& layer, const Affine& world, float opacity);
    void drawScrollBar(ScrollView& view, const Affine& world, float opacity);
    // A node-space rectangle with texture coordinates (v grows downwards).
    // `opaque`: the picture has no transparent pixels, so a fully opaque
    // draw may copy instead of blend. `snap`: an upright rectangle's edges
    // go to whole target pixels, so neighbouring rectangles abut exactly.
    void quad(SDL_Texture* tex, const Affine& world, Rect r, float u0, float v0, float u1, float v1,
              SDL_Color c, bool opaque = false, bool snap = false);
    SDL_FPoint toTarget(const Affine& world, Vec2 p) const;
    void pushClip(const Rect& world);
    void popClip();
    // The renderer's clip (none: the whole target), within the area being redrawn.
    void setClip(const SDL_Rect* clip);
    // Notes a draw over target bounds [x0, x1) x [y0, y1); false when it
    // need not be drawn (recording, or outside the area being redrawn).
    bool note(float x0, float y0, float x1, float y1, std::uint64_t what);
    bool noteGeometry(SDL_Texture* tex, const SDL_Vertex* v, size_t n);

    SDL_Renderer* renderer_;
    TextRenderer& text_;
    Size window_;
    Vec2 origin_;
    float scale_ = 1;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    // What the draws go to: the renderer, or only the list of drawn rectangles.
    bool recording_ = false;
    std::vector<DrawnRect> drawn_;
    std::vector<DrawnRect> last_;
    bool haveLast_ = false;
    int lastW_ = 0, lastH_ = 0;
    Size lastWindow_;
    Vec2 lastOrigin_;
    float lastScale_ = 0;
    // The area being redrawn; none: the whole target.
    const SDL_Rect* limit_ = nullptr;
    // The clip the next draw gets, before the limit.
    bool clipped_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    // Mixed into the next draws' digests: what a texture shows beyond its address.
    std::uint64_t content_ = 0;
};

}  // namespace stage::sdl
