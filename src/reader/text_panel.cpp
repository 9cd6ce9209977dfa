/*
 * Builds a scrolling text panel and refits it when its label's text changes. Both paths end in
 * scrollTextPanelToTop, which must come after the sizes are set because it works from the view's
 * and the container's heights.
 */
#include "reader/text_panel.h"

#include <algorithm>

#include "platform/platform.h"

using namespace stage;

ScrollView* addTextPanel(Node* parent, Vec2 lowerLeft, Size view, Size content, float sx, float sy,
                         std::shared_ptr<Label> label) {
    auto panel = ScrollView::create();
    panel->setDirection(ScrollView::Direction::Vertical);
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(lowerLeft);
    panel->setContentSize(Size(view.width * sx, view.height * sy));
    panel->setSwallowTouches(false);
    panel->setTouchEnabled(true);
    panel->setInnerContainerSize(Size(content.width * sx, content.height * sy));
    label->setPosition(Vec2(content.width * sx / 2, content.height * sy / 2));
    panel->addToContainer(std::move(label));
    scrollTextPanelToTop(panel.get());
    return parent->add(std::move(panel));
}

void fitTextPanel(ScrollView* panel, Label* label, float minBoxHeight) {
    TextStyle unbounded = label->resolvedStyle();
    // Without a fixed height the measurement gives the height the whole text needs.
    unbounded.dimensions.height = 0;
    Size needed = Platform::get().backend().measureText(unbounded, label->getString());
    float boxHeight = std::max(minBoxHeight, needed.height);
    if (label->getDimensions().height != boxHeight) {
        label->setDimensions(label->getDimensions().width, boxHeight);
    }
    Size inner = panel->getInnerContainerSize();
    inner.height = boxHeight * label->getScaleY();
    panel->setInnerContainerSize(inner);
    label->setPosition(Vec2(inner.width / 2, inner.height / 2));
    scrollTextPanelToTop(panel);
}

void fitTextPanelToText(ScrollView* panel, Label* label) {
    // The least height is in the label's own units: a view 300 high and a scale of 0.5 ask for
    // 600, which is 300 again in the container.
    fitTextPanel(panel, label, panel->getContentSize().height / label->getScaleY());
}

void scrollTextPanelToTop(ScrollView* panel) {
    // A flick still coasting would carry the new text on past the top.
    panel->stopScrolling();
    float hidden = panel->getInnerContainerSize().height - panel->getContentSize().height;
    // A container of 1000 in a view of 150 goes to -850; content shorter than the view stays at 0.
    panel->setInnerContainerPosition(Vec2(0, -std::max(0.0f, hidden)));
}
