/*
 * Finds one size for a whole row: empty labels are dropped, the rest sorted from left to right,
 * and the smallest size that any of them needs is given to all.
 */
#include "reader/syllable_fit.h"

#include <algorithm>

#include "app/text_fit.h"

using namespace stage;

void fitSyllables(const std::vector<Label*>& syllables, const Rect& row, float gap,
                  float floorSize) {
    std::vector<Label*> shown;
    for (Label* l : syllables) {
        if (!l->getString().empty()) {
            shown.push_back(l);
        }
    }
    std::sort(shown.begin(), shown.end(),
              [](Label* a, Label* b) { return a->getPositionX() < b->getPositionX(); });
    float size = shown.empty() ? 0 : shown.front()->getFontSize();
    for (size_t i = 0; i < shown.size(); ++i) {
        const float x = shown[i]->getPositionX();
        // The first and last syllables count the way to the row's edge twice, because the width is
        // centred on the syllable.
        const float left = i > 0 ? x - shown[i - 1]->getPositionX() : 2 * (x - row.minX());
        const float right =
            i + 1 < shown.size() ? shown[i + 1]->getPositionX() - x : 2 * (row.maxX() - x);
        const float width = std::max(0.f, std::min(left, right) - gap);
        size = std::min(size,
                        fitText(*shown[i], {Rect(x - width / 2, row.minY(), width, row.size.height),
                                            floorSize, false}));
    }
    for (Label* l : shown) {
        // A second pass, since the smallest size is known only after the last syllable.
        l->setSystemFontSize(size);
    }
}
