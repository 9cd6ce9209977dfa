#pragma once

#include <optional>

#include "app/screen_routes.h"

// A screen opened from outside its own module (the review screen opening a
// quiz) leads back there: the opener names the way back before it moves, and
// the opened screen's back takes it instead of its usual parent. It stays set
// while the learner moves on within that screen (next poem, study mode and
// back) and is used once.
namespace return_route {

void set(Route screen, Route back);
// The way back set for `screen`, cleared by the call; none when unset.
std::optional<Route> take(Route screen);

}  // namespace return_route
