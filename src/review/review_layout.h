#pragma once

#include <string>

#include "platform/ui/widget.h"

// The review page's measures (design units, from the top of the 800-high
// design) and colours, and the recall bar of a learned poem's row.
namespace review_layout {

constexpr float kPageTop = 96;      // under the title of the background
constexpr float kPageBottom = 714;  // over the back button
constexpr float kStartHeight = 64, kStartScale = 0.8f, kStartFontSize = 40;
constexpr float kLineHeight = 30, kLineFontSize = 28;
constexpr float kHeaderHeight = 34, kCountFontSize = 40;
constexpr float kStreakHeight = 44;
constexpr float kRowHeight = 46, kRowMargin = 2, kListWidth = 400;
constexpr float kChartHeight = 84;
constexpr float kRoundStepY = 97.5f;  // percent: over the step's own screen
constexpr int kOverEverything = 100;

const stage::Color3B kInk{42, 37, 33};
const stage::Color3B kPlaceColour{194, 59, 34};
const stage::Color3B kHintColour{120, 110, 98};
const stage::Color3B kPaperColour{250, 244, 230};

// "记得 92%" over a bar filled to `recall` (0 .. 1), at the right of a row.
// The item owns both, which live as long as it.
void addRecallBar(stage::Widget* item, int labelTag, int barTag);
void setRecallBar(stage::Widget* item, int labelTag, int barTag, const std::string& text,
                  double recall);

}  // namespace review_layout
