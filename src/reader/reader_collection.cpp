/*
 * Holds the two constant tables that make the shared reader code into one reader or the other:
 * picture prefix, settings keys, routes, switches, slider maker and bar layout.
 */
#include "reader/reader_collection.h"

namespace {

// The table stores a plain function pointer returning the base slider type. create() returns the
// derived type, and such pointers do not convert, hence this wrapper.
std::shared_ptr<ProgressSlider> anthologySlider() {
    return Game120SliderEx::create();
}

std::shared_ptr<ProgressSlider> ancientSlider() {
    return Game630SliderEx::create();
}

}  // namespace

// clang-format off
const ReaderCollection kAnthologyReader{
    "game120_", "game120_user_selected_play_type", "game120_user_selectitem",
    Route::Game120Detail, Route::Game120Search, Route::Game120PlaySet,
    true, false, anthologySlider,
    /* slider */ {80, 3.8f, 1, 1},      /* time */ {74, 6.3f, 0.5f, 0.5f},
    /* back */ {8, 4.2f, 0.75f, 0.75f}, /* previous */ {23, 4.2f, 0.75f, 0.75f},
    /* play */ {38, 4.2f, 0.75f, 0.75f}, /* next */ {53, 4.2f, 0.75f, 0.75f},
    /* settings */ {94.5f, 6.7f, 0.23f, 0.2f},
    28,
};

// Values are matched to fields by order alone; swapping two neighbours of one type, such as the
// two bools, would still compile.
const ReaderCollection kAncientReader{
    "game630_", "game630_user_selected_play_type", "game630_userSelectItemIndex",
    Route::Game630Detail, Route::Game630Search, Route::Game630PlaySet,
    false, true, ancientSlider,
    /* slider */ {49, 11, 1.3f, 1},     /* time */ {73, 13.5f, 0.5f, 0.5f},
    /* back */ {19, 6, 0.8f, 0.8f},     /* previous */ {39, 6, 0.8f, 0.8f},
    /* play */ {59, 6, 0.8f, 0.8f},     /* next */ {79, 6, 0.8f, 0.8f},
    /* settings */ {91, 11, 0.125f, 0.125f},
    30,
};
// clang-format on
