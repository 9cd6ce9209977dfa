#pragma once

#include "app/navigator.h"

// A screen opened from outside its own module (the review screen opening a
// quiz) leads back there: the opener names the way back before it moves, and
// the opened screen's back takes it instead of its usual parent. It stays set
// while the learner moves on within that screen (next poem, study mode and
// back) and is used once.
namespace return_route {

void set(Route screen, Route back);
// A back handler's first step: fades to the way back set for `screen` and
// says true; false when none was set, and the screen goes to its own parent.
bool goBack(Route screen);

}  // namespace return_route
