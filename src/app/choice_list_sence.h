#pragma once

#include "app/screen.h"
#include "platform/ui/list_view.h"

// What the screens that open on one list of choices share (the module gate,
// the quiz list, the poem list): the list at its place with the remembered
// item centred; an item chosen only when the finger lifts on it, with the
// button effect; the back picture answered when a touch ends on it.
class ChoiceListSence : public Screen {
  public:
    // Only the end of a selection chooses: a swipe that lifts elsewhere opens nothing.
    void selectedItemEvent(stage::ListView* sender, stage::ListView::EventType type);
    // The list's scroll events need nothing.
    void selectedItemEventScrollView(stage::Widget* sender, stage::ScrollView::EventType type);

  protected:
    struct ListLook {
        stage::ScrollView::Direction direction;
        stage::Size size;  // design units
        float itemsMargin;
        float xPercent, yPercent;  // of its centre
    };

    // "btn_fallback.png" at (10 %, 7 %).
    void addBackButton();
    // The empty list, bouncing, its events to the members above; the screen gives it its rows.
    void addChoiceList(const ListLook& look);
    // Item `n` (from 1; beyond either end, the end item) in the middle of the
    // list, without animation.
    void centreItem(int n);
    // Item `index` (from 0) was chosen, after the button effect.
    virtual void chooseItem(int index) = 0;

    // Back when a touch ends inside the back picture.
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;

    // Owned by the scene graph, living as long as the screen.
    stage::Sprite* backButton_ = nullptr;
    stage::ListView* list_ = nullptr;
};
