/*
 * Turns a route and its two loose arguments into a freshly built scene, so that screens can open
 * one another without including each other's headers. A caller names a Route, sceneFor picks the
 * screen class, and that class's createScene builds the scene. The table itself keeps no state, so
 * one shared instance serves all callers. A new screen needs its include here and its own case in
 * the switch.
 */
#include "routes/screen_routes.h"

#include "ancient/game630_detail_sence.h"
#include "ancient/game630_play_set_sence.h"
#include "ancient/game630_search_sence.h"
#include "anthology/game120_detail_sence.h"
#include "anthology/game120_play_set_sence.h"
#include "anthology/game120_search_sence.h"
#include "app/loading_sence.h"
#include "feedback/account_update_sence.h"
#include "feedback/comment_sence.h"
#include "feedback/del_account_sence.h"
#include "library/library_reader_sence.h"
#include "library/library_sence.h"
#include "menu/gate_sence.h"
#include "menu/menu_sence.h"
#include "platform/scene/layer.h"
#include "quiz/game401_gate_sence.h"
#include "quiz/game_sence401.h"
#include "quiz/game_sence401_study.h"
#include "recite/game51_gate_sence.h"
#include "recite/game_sence51.h"
#include "review/review_sence.h"
#include "shelf/shelf_sence.h"
#include "timed/game590_game_sence.h"
#include "timed/game590_gate_sence.h"

// What arg and flag mean is up to the screen that gets them. Only Gate and GameSence401 receive
// the flag; routes whose createScene takes nothing, such as Menu or Shelf, drop both values
// silently.
std::shared_ptr<stage::Scene> ScreenRoutes::sceneFor(Route route, int arg, bool flag) {
    switch (route) {
        case Route::Loading:
            return LoadingSence::createScene();
        case Route::Menu:
            return MenuSence::createScene();
        case Route::Gate:
            return GateSence::createScene(arg, flag);
        case Route::Comment:
            return CommentSence::createScene();
        case Route::AccountUpdate:
            return AccountUpdateSence::createScene();
        case Route::DelAccount:
            return DelAccountSence::createScene();
        case Route::Game120Search:
            return Game120SearchSence::createScene();
        case Route::Game120Detail:
            return Game120DetailSence::createScene(arg);
        case Route::Game120PlaySet:
            return Game120PlaySetSence::createScene(arg);
        case Route::Game630Search:
            return Game630SearchSence::createScene();
        case Route::Game630Detail:
            return Game630DetailSence::createScene(arg);
        case Route::Game630PlaySet:
            return Game630PlaySetSence::createScene(arg);
        case Route::Game401Gate:
            return Game401GateSence::createScene(arg);
        case Route::GameSence401:
            return GameSence401::createScene(arg, flag);
        case Route::GameSence401Study:
            return GameSence401Study::createScene(arg);
        case Route::Game590Gate:
            return Game590GateSence::createScene(arg);
        case Route::Game590Game:
            return Game590GameSence::createScene(arg);
        case Route::Game51Gate:
            return Game51GateSence::createScene(arg);
        case Route::GameSence51:
            return GameSence51::createScene(arg);
        case Route::Review:
            return ReviewSence::createScene();
        case Route::Shelf:
            return ShelfSence::createScene();
        case Route::Library:
            return LibrarySence::createScene();
        case Route::LibraryReader:
            return LibraryReaderSence::createScene(arg);
    }
    // Reached only by a value that no case names. The switch has no default label, so a compiler
    // with switch warnings on can point out an enumerator left without a case.
    return nullptr;
}

ScreenRoutes& ScreenRoutes::table() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // between scenes.
    static ScreenRoutes routes;
    return routes;
}
