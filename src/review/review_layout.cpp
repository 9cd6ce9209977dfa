/*
 * Adds a recall label and bar to a list row and updates them later. addRecallBar() runs once per
 * item and files the label and the fill under the caller's tags; setRecallBar() finds them by the
 * same tags, so a reused row can take another poem's values.
 */
#include "review/review_layout.h"

#include <algorithm>

#include "platform/scene/label.h"
#include "platform/scene/sprite.h"

using namespace stage;

namespace review_layout {

namespace {

constexpr float kBarX = 0.74f;  // of the row's width
const char* const kBarTrack = "review_recall_track.png";
const char* const kBarFill = "review_recall_fill.png";

}  // namespace

void addRecallBar(Widget* item, int labelTag, int barTag) {
    const Size size = item->getContentSize();
    auto label = Label::createWithSystemFont("", "Arial", 24);
    label->setTextColor(kInk);
    label->setScale(0.5f);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(size.width * kBarX, size.height * 0.66f));
    item->add(std::move(label), 1, labelTag);

    auto track = Sprite::create(kBarTrack);
    track->setAnchorPoint(Vec2(0, 0.5f));
    track->setPosition(Vec2(size.width * kBarX, size.height * 0.28f));
    item->add(std::move(track), 1);
    auto fill = Sprite::create(kBarFill);
    // The left anchor keeps the fill's start in place while its X scale shrinks it, and the higher
    // z order keeps it over the track.
    fill->setAnchorPoint(Vec2(0, 0.5f));
    fill->setPosition(Vec2(size.width * kBarX, size.height * 0.28f));
    item->add(std::move(fill), 2, barTag);
}

void setRecallBar(Widget* item, int labelTag, int barTag, const std::string& text, double recall) {
    // An item without this tag, or with another kind of node under it, is left as it is.
    if (auto* label = dynamic_cast<Label*>(item->getChildByTag(labelTag))) {
        label->setString(text);
    }
    if (Node* fill = item->getChildByTag(barTag)) {
        const float share = float(std::clamp(recall, 0.0, 1.0));
        fill->setScaleX(share);
        fill->setVisible(share > 0);
    }
}

}  // namespace review_layout
