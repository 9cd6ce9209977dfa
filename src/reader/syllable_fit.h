#pragma once

#include <vector>

#include "platform/base/geometry.h"
#include "platform/scene/label.h"

// One font size for a row's syllables: the largest, down to `floorSize`, at
// which every syllable keeps `gap` clear of its neighbours (each taking half
// the way to the next) and stays within the row. Empty syllables, the
// places over the marks, take no room. The labels are the scene graph's.
void fitSyllables(const std::vector<stage::Label*>& syllables, const stage::Rect& row, float gap,
                  float floorSize);
