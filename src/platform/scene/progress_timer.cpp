/*
 * Works out which part of a sprite-sized box to show at a given percentage. visibleRect() computes
 * the filled rectangle, and shownRects() returns either that or, when reversed, the pieces around
 * it.
 */
#include "platform/scene/progress_timer.h"

#include <algorithm>

namespace stage {

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto p = std::make_shared<ProgressTimer>();
    p->sprite_ = std::move(sprite);
    if (p->sprite_) {
        // The size is copied once, here; a later resize of the sprite isn't carried over.
        p->setContentSize(p->sprite_->getContentSize());
    }
    return p;
}

void ProgressTimer::setPercentage(float p) {
    change(percent_, std::clamp(p, 0.0f, 100.0f));
}

Rect ProgressTimer::visibleRect() const {
    Size s = getContentSize();
    float f = percent_ / 100.0f;
    if (type_ == Type::Radial) {
        return Rect(0, 0, s.width, s.height);
    }
    // A change rate of 0 keeps the full extent on that axis, and 1 scales it with the percentage.
    // At 25%, width 200, rate 1 and midpoint 0.5, w = 50 and x = 100 - 25 = 75.
    float w = s.width * (1 - changeRate_.x + changeRate_.x * f);
    float h = s.height * (1 - changeRate_.y + changeRate_.y * f);
    float x = std::clamp(midpoint_.x * s.width - w * midpoint_.x, 0.0f, s.width - w);
    float y = std::clamp(midpoint_.y * s.height - h * midpoint_.y, 0.0f, s.height - h);
    return Rect(x, y, w, h);
}

std::vector<Rect> ProgressTimer::shownRects() const {
    Rect filled = visibleRect();
    std::vector<Rect> pieces;
    auto keep = [&pieces](Rect r) {
        if (r.size.width > 0 && r.size.height > 0) {
            pieces.push_back(r);
        }
    };
    if (!reverse_) {
        keep(filled);
        return pieces;
    }
    Size s = getContentSize();
    float x0 = filled.minX(), x1 = filled.maxX(), y0 = filled.minY(), y1 = filled.maxY();
    // Full-height strips left and right, then the parts below and above between them, so no pieces
    // overlap. keep() drops those without area.
    keep(Rect(0, 0, x0, s.height));
    keep(Rect(x1, 0, s.width - x1, s.height));
    keep(Rect(x0, 0, x1 - x0, y0));
    keep(Rect(x0, y1, x1 - x0, s.height - y1));
    return pieces;
}

void ProgressTimer::inspect(NodeInfo& info) const {
    info.type = "ProgressTimer";
    info.picture = sprite_ ? sprite_->getPictureName() : std::string();
    info.hasPercent = true;
    info.percent = percent_;
}

}  // namespace stage
