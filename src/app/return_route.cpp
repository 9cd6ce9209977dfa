#include "app/return_route.h"

#include <optional>

#include "platform/platform.h"

namespace return_route {

namespace {

struct Pending {
    Route screen;
    Route back;
};
std::optional<Pending> pending;

// The way back set for `screen`, cleared by the call; none when unset.
std::optional<Route> take(Route screen) {
    if (!pending || pending->screen != screen) {
        return std::nullopt;
    }
    Route back = pending->back;
    pending.reset();
    return back;
}

}  // namespace

void set(Route screen, Route back) {
    pending = Pending{screen, back};
}

bool goBack(Route screen) {
    auto back = take(screen);
    if (!back) {
        return false;
    }
    stage::Platform::get().director().replaceScene(sceneFor(*back), stage::TransitionKind::Fade,
                                                   1.0f);
    return true;
}

}  // namespace return_route
