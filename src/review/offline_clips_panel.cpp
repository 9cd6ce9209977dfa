/*
 * Shows the state of a ClipKeeper as a button title and a bar. build() lays out the parts once,
 * and follow() then reads the keeper and changes only what differs from what is shown. Nothing is
 * pushed by the keeper here: follow() runs at the end of build(), after a tap and on a timer
 * started in onEnter().
 */
#include "review/offline_clips_panel.h"

#include <algorithm>
#include <cmath>

#include "app/game_util.h"
#include "data/text_helpers.h"

using namespace stage;

namespace {

const Color3B kInk{42, 37, 33};
constexpr float kFollowInterval = 0.25f;
constexpr float kBarHeight = 8;

}  // namespace

std::shared_ptr<OfflineClipsPanel> OfflineClipsPanel::create(ClipKeeper& keeper, Texts texts,
                                                             Size size) {
    // The constructor leaves button_ and bar_ null, and follow() uses both, so build() has to run
    // before the panel is entered.
    auto panel = std::make_shared<OfflineClipsPanel>(keeper, std::move(texts));
    panel->build(size);
    return panel;
}

OfflineClipsPanel::OfflineClipsPanel(ClipKeeper& keeper, Texts texts)
    : keeper_(keeper), texts_(std::move(texts)) {}

void OfflineClipsPanel::build(Size size) {
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    auto button = Button::create("review_listitem.png", "review_listitem_light.png");
    button->setScale9Enabled(true);
    // The button gives up 16 units of height and moves up by 8, so its lower edge ends 16 above
    // the bottom, clear of the bar at 0 to 8.
    button->setButtonSize(Size(size.width, size.height - kBarHeight * 2));
    button->setPosition(Vec2(size.width / 2, size.height / 2 + kBarHeight));
    button->setTitleFontSize(26);
    button->getTitleLabel()->setColor(kInk);
    button->setTouchEnabled(true);
    button->addClickEventListener([this](Widget*) {
        GameUtil::playButtonEffect();
        keeper_.keepAll();
        follow();
    });
    button_ = add(std::move(button));

    auto track = Sprite::create("game120_sliderTrack.png");
    auto bar = Sprite::create("game120_sliderProgress.png");
    for (Sprite* s : {track.get(), bar.get()}) {
        // Anchored at the left edge, the bar grows to the right when its X scale rises.
        s->setAnchorPoint(Vec2(0, 0.5f));
        s->setPosition(Vec2(0, kBarHeight / 2));
        Size own = s->getContentSize();
        if (own.width > 0 && own.height > 0) {
            s->setScale(size.width / own.width, kBarHeight / own.height);
        }
    }
    barWidth_ = size.width;
    add(std::move(track));
    bar_ = add(std::move(bar));
    follow();
}

void OfflineClipsPanel::onEnter() {
    Node::onEnter();
    schedule([this](float) { follow(); }, kFollowInterval, "follow");
}

void OfflineClipsPanel::follow() {
    float progress = keeper_.progress();
    std::string title;
    // Negative progress selects the offer. Its size is rounded to megabytes but is at least 1, so
    // 300000 bytes show as 1.
    if (progress < 0) {
        title = texts_.offer;
        string_replace(title, "%d",
                       int2str(std::max(1, int(std::lround(keeper_.totalBytes() / 1e6)))));
    } else if (progress < 1) {
        title = texts_.busy;
        string_replace(title, "%d", int2str(int(progress * 100)));
    } else {
        title = texts_.done;
    }
    if (button_->getTitleText() != title) {
        button_->setTitleText(title);
    }
    float share = std::clamp(progress, 0.0f, 1.0f);
    // shown_ starts at -1, outside the clamped range, so the first call sets the bar in every
    // case.
    if (share != shown_) {
        shown_ = share;
        Size own = bar_->getContentSize();
        bar_->setVisible(share > 0);
        if (own.width > 0) {
            bar_->setScaleX(std::max(share, 0.001f) * barWidth_ / own.width);
        }
    }
}
