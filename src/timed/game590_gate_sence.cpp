/*
 * Draws one page of the timed game's level map and turns touches into a page change or the start
 * of a level. finishedCount_, read from the settings when the screen is built, decides which
 * levels are open. Node tags carry what a touch needs: an icon holds its level and an arrow its
 * target page. Turning a page stores that number in the static curentPageNo and builds a new
 * scene, which reads it again.
 */
#include "timed/game590_gate_sence.h"

#include "app/back_to_gate.h"
#include "app/game_util.h"
#include "app/navigator.h"
#include "app/return_route.h"
#include "data/text_helpers.h"
#include "platform/media/sound_player.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "record/the_record.h"
#include "timed/page.h"
#include "timed/timed_levels.h"

using namespace stage;

namespace {

const char* const kFinishedKey = "finishGateId_game590";

// The page grid, row by row from the top left.
const float kColumnX[] = {12, 31, 50, 69, 88};
// Seven rows of five columns hold 35 icons: index 35 gives column 4 and row 6, the last of each. A
// larger page would need more rows here.
const float kRowY[] = {80, 70, 60, 50, 40, 30, 20};

}  // namespace

int Game590GateSence::curentPageNo = 1;

// The page is stored before the build, because init() takes no argument and reads curentPageNo.
std::shared_ptr<Scene> Game590GateSence::createScene(int page) {
    curentPageNo = page;
    return buildScene<Game590GateSence>();
}

bool Game590GateSence::init() {
    if (!initGate("game590_bgmusic_gate.mp3", "game590_gatebg.png")) {
        return false;
    }
    // Both records must be loaded before initCurrentPageObj(), which uses them to choose icons and
    // marks.
    finishedCount_ =
        Platform::get().settings().getIntegerInRange(kFinishedKey, 0, 0, timed::kLevelCount);
    wonLevels_ = theRecord().wonLevels();
    backButton_ = addSprite("btn_fallback.png", 10, 8, 0.85f);
    initCurrentPageObj();
    registerListeners();
    schedulePeriodic(kPeriod);
    return true;
}

void Game590GateSence::initCurrentPageObj() {
    Page page(curentPageNo, timed::kLevelCount, timed::kLevelsPerPage, 10);
    for (int i = 1; i <= page.getPageRecordCount(); ++i) {
        // getPageRecordNo() is the number of levels before this page: with 35 before it, the first
        // icon is level 36.
        addSpriteIcon(i, page.getPageRecordNo() + i, 1.0f);
    }
    // The first page gets no arrow back and the last none forward, so an arrow's tag does not lead
    // off the map.
    if (page.getCurentPageNo() != page.getFirst()) {
        prevButton_ = addSprite("btn_prev.png", 77, 8, 0.85f, 0, page.getCurentPageNo() - 1);
    }
    if (page.getCurentPageNo() != page.getLast()) {
        nextButton_ = addSprite("btn_next.png", 90, 8, 0.85f, 0, page.getCurentPageNo() + 1);
    }
}

void Game590GateSence::addSpriteIcon(int index, int level, float k) {
    // The level after the highest one won is open too: with 4 finished, levels 1 to 5 can be
    // played and 6 is closed.
    bool open = level <= finishedCount_ + 1;
    float x = 0, y = 0;  // an index off the grid lands at the window's corner
    if (index >= 1 && index <= timed::kLevelsPerPage) {
        x = kColumnX[(index - 1) % 5];
        y = kRowY[(index - 1) / 5];
    }
    Sprite* icon =
        addSprite(open ? "game590_gate_open.png" : "game590_gate_close.png", x, y, k, 0, level);
    levelIcons_.push_back(icon);
    if (open) {
        Label* number = addLabel(formatInto(nameBuffer_, "%d", level), "Arial", 54, x, y, 0.5f);
        number->setTextColor(Color3B::black());
    }
    // Levels up to the highest won were each won to be passed.
    if (level <= finishedCount_ || wonLevels_.count(level)) {
        addSprite("mark_done.png", x + 5.5f, y + 3, 0.6f);
    }
}

void Game590GateSence::periodic(float) {
    // x is drawn before y.
    float x = float(range_random(5, 95));
    // Two separate statements fix the order of the draws; as arguments of one call, their order
    // would be left to the compiler.
    float y = float(range_random(5, 80));
    runAnimOnce("game590_img_star", 4, x, y, 1.0f, 0.2f);
}

bool Game590GateSence::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    if (hit(backButton_)) {
        keyback();
    } else if (hit(prevButton_)) {
        turnPage(prevButton_, TransitionKind::SlideInL);
    } else if (hit(nextButton_)) {
        turnPage(nextButton_, TransitionKind::SlideInR);
    } else {
        for (Sprite* icon : levelIcons_) {
            if (hit(icon)) {
                chooseLevel(icon);
                // One touch starts at most one level, since choosing replaces the scene.
                break;
            }
        }
    }
    return true;
}

void Game590GateSence::turnPage(Sprite* button, TransitionKind slide) {
    if (GameUtil::isEffectOpen) {
        Platform::get().sound().stopAllEffects();
        GameUtil::playEffect(timed::kClickSound);
    }
    buttonScale(button);
    // Must be set before the new scene is built, which takes its page from here.
    curentPageNo = button->getTag();
    // A new map on the page the button names, through the class's own build.
    Platform::get().director().replaceScene(buildScene<Game590GateSence>(), slide, 1.0f);
}

void Game590GateSence::chooseLevel(const Sprite* icon) {
    int level = icon->getTag();
    // The same limit as for the open picture in addSpriteIcon(). A mark from wonLevels_ alone does
    // not open a level.
    if (level > finishedCount_ + 1) {
        GameUtil::playEffect(timed::kWrongSound);
        return;
    }
    GameUtil::playEffect(timed::kClickSound);
    Platform::get().director().replaceScene(sceneFor(Route::Game590Game, level),
                                            TransitionKind::SplitCols, 1.0f);
}

// A recorded way back is taken first; the fade to the gate follows only when goBack() returns
// false.
void Game590GateSence::keyback() {
    if (return_route::goBack(Route::Game590Gate)) {
        GameUtil::playButtonEffect();
        return;
    }
    backToGate(TransitionKind::Fade);
}
