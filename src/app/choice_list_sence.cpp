/*
 * Builds the back picture and the list, then turns their events into two virtual calls. The end of
 * a selection goes through selectedItemEvent to chooseItem, and a touch lifted on the back picture
 * goes to keyback. addBackButton must run before touches arrive, and addChoiceList before
 * centreItem.
 */
#include "app/choice_list_sence.h"

#include <algorithm>

#include "app/game_util.h"
#include "platform/ui/touch_area.h"

using namespace stage;

void ChoiceListSence::addBackButton() {
    backButton_ = addSprite("btn_fallback.png", 10, 7, 1);
    backButton_->setTouchTarget(true);
}

void ChoiceListSence::addChoiceList(const ListLook& look) {
    auto list = ListView::create();
    list->setDirection(look.direction);
    list->setBounceEnabled(true);
    list->setContentSize(look.size);
    applyScale(list.get(), 1);
    list->setItemsMargin(look.itemsMargin);
    list->setAnchorPoint(Vec2(0.5f, 0.5f));
    list->setPosition(at(look.xPercent, look.yPercent));
    list->setScrollBarPositionFromCorner(Vec2(7, 7));
    list->addEventListener(
        [this](ListView* sender, ListView::EventType type) { selectedItemEvent(sender, type); });
    list->addScrollViewEventListener([this](Widget* sender, ScrollView::EventType type) {
        selectedItemEventScrollView(sender, type);
    });
    list_ = add(std::move(list));
}

void ChoiceListSence::centreItem(int n) {
    // At least 1, because std::clamp needs an upper bound no lower than its lower one, and an
    // empty list would give 0.
    const int last = std::max(int(list_->itemCount()), 1);
    // Items count from 1 here and from 0 in the list: of 10 items, n = 14 is held to 10 and jumps
    // to index 9.
    list_->jumpToItem(std::clamp(n, 1, last) - 1, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

void ChoiceListSence::selectedItemEvent(ListView* sender, ListView::EventType type) {
    if (type != ListView::EventType::SelectedItemEnd) {
        return;
    }
    auto index = static_cast<int>(sender->getCurSelectedIndex());
    GameUtil::playButtonEffect();
    chooseItem(index);
}

void ChoiceListSence::selectedItemEventScrollView(Widget*, ScrollView::EventType) {}

void ChoiceListSence::onTouchEnded(Touch* touch, Event*) {
    if (stage::claimsTouch(*backButton_, touch->getLocation())) {
        keyback();
    }
}
