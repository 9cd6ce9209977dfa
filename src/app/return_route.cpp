#include "app/return_route.h"

namespace return_route {

namespace {

struct Pending {
    Route screen;
    Route back;
};
std::optional<Pending> pending;

}  // namespace

void set(Route screen, Route back) {
    pending = Pending{screen, back};
}

std::optional<Route> take(Route screen) {
    if (!pending || pending->screen != screen) {
        return std::nullopt;
    }
    Route back = pending->back;
    pending.reset();
    return back;
}

}  // namespace return_route
