#pragma once

#include <memory>

#include "platform/scene/label.h"
#include "platform/ui/scroll_view.h"

// A vertical scroll view whose content is one label in the middle of a
// container, shown from the top of its content. `view` and `content` are in
// design units, scaled by `sx`, `sy`; the label's own scale relates its text
// box to the container. Added to `parent`, which owns it.
stage::ScrollView* addTextPanel(stage::Node* parent, stage::Vec2 lowerLeft, stage::Size view,
                                stage::Size content, float sx, float sy,
                                std::shared_ptr<stage::Label> label);

// Makes `label`'s text box exactly as tall as its whole text, but never less
// than `minBoxHeight`, sizes `panel`'s container to the box (in the label's
// scale) with the label in its middle, and shows the top. Both are borrowed for the
// call; the panel's container owns the label.
void fitTextPanel(stage::ScrollView* panel, stage::Label* label, float minBoxHeight);

// A commentary page: `fitTextPanel` with the view's own height as the least,
// so that scrolling ends where the text does.
void fitTextPanelToText(stage::ScrollView* panel, stage::Label* label);

// Stops any coasting, bouncing or animated scroll, then shows the top of the panel's content.
void scrollTextPanelToTop(stage::ScrollView* panel);
