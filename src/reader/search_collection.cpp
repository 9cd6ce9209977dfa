/*
 * Holds the two constant tables that make the one search code act for either collection. The
 * entries are matched by position, so their order must follow the fields of SearchCollection, and
 * a new field needs a value at the same place in both.
 */
#include "reader/search_collection.h"

using stage::Color3B;
using stage::Size;
using stage::TransitionKind;

// clang-format off
const SearchCollection kAnthologySearch{
    kAnthologyReader,
    /* author */ {"game120_user_authorname", 1}, /* title */ {"game120_user_titlename", 2},
    /* verse */ {"game120_user_contentname", 3},
    {Size(330, 60), "game120_search_editbox.png", 10}, "game120_buxian",
    Size(382, 429), 0, /* list */ {49, 38.5f},
    "game120_search_list_itembg.png", "game120_search_list_itembg_light.png",
    "game120_gong", "game120_shou", 35, /* count */ {88, 5}, Color3B::black(),
    TransitionKind::Fade,
    Collection::Anthology, "game120_user_grade", /* grade */ {26, 71}, /* caption */ {9.5f, 71},
};

// The tags run in another order than in the anthology's table: title 1, verse 2, author 3. A box
// is therefore to be found by its table's tag.
const SearchCollection kAncientSearch{
    kAncientReader,
    /* author */ {"game630_userInput_author", 3}, /* title */ {"game630_userInput_shiming", 1},
    /* verse */ {"game630_userInput_shiju", 2},
    {Size(290, 60), "game630_search_editbox.png", 20}, "game630_buxian",
    Size(460, 350), 2, /* list */ {50, 25},
    "game630_search_listitembg.png", "game630_search_listitembg_light.png",
    "gong", "game630_shou", 44, /* count */ {50.5f, 50.5f}, Color3B::white(),
    TransitionKind::FlipX,
    Collection::Ancient, "game630_user_grade", /* grade */ {73, 55.5f}, /* caption */ {57, 55.5f},
};
// clang-format on
