/*
 * Turns the progress of an action into a frame index and swaps the sprite's texture when that
 * index changes. The start saves the current texture and forces the first swap; stop() puts the
 * texture back if the animation asks for it. A target that is not a Sprite is left alone while the
 * time still runs.
 */
#include "platform/action/animate.h"

#include <cmath>

#include "platform/media/texture_cache.h"
#include "platform/platform.h"
#include "platform/scene/sprite.h"

namespace stage {

void Animation::addSpriteFrameWithFile(const std::string& name) {
    // Without a Platform a null frame is stored, so frames and names stay the same length and
    // duration() still counts it.
    frames.push_back(Platform::exists() ? Platform::get().textures().addImage(name) : nullptr);
    names.push_back(name);
}

std::shared_ptr<Animate> Animate::create(Animation animation) {
    return std::make_shared<Animate>(std::move(animation));
}

// The base is initialized first, so duration() is read before the animation is moved from.
Animate::Animate(Animation animation)
    : Action(animation.duration()), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // No frame has index -1, so the first update() sets a texture even for frame 0.
    shown_ = -1;
    if (auto* s = dynamic_cast<Sprite*>(target)) {
        original_ = s->getTexture();
        originalName_ = s->getPictureName();
    }
}

void Animate::update(float t) {
    auto* s = dynamic_cast<Sprite*>(target_);
    size_t n = animation_.frames.size();
    if (!s || n == 0) {
        return;
    }
    float total = float(n) * float(animation_.loops);
    // The small addend keeps a product just under a whole number from showing the previous frame.
    // With 4 frames and 2 loops total is 8: t = 0.625 gives 5, which wraps to frame 1.
    size_t index = size_t(std::floor(t * total + 1e-4f));
    // At t = 1 the index equals total, 8 in that case; stepping back to 7 ends on frame 3 instead
    // of wrapping to frame 0.
    if (index >= size_t(total)) {
        index = size_t(total) - 1;
    }
    index %= n;
    if (int(index) != shown_) {
        shown_ = int(index);
        s->setTexture(animation_.frames[index]);
    }
}

void Animate::stop() {
    auto* s = dynamic_cast<Sprite*>(target_);
    if (s && animation_.restoreOriginalFrame) {
        s->setTexture(original_);
    }
}

ActionPtr Animate::clone() const {
    return create(animation_);
}

}  // namespace stage
