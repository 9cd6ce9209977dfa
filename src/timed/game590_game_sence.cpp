/*
 * Runs one timed level from its first picture to the result window and on to the level map.
 * Touches move characters through board_, which decides whether a move is possible; the labels
 * then repeat its outcome. A complete line sets checking_, the periodic tick calls judge(), and
 * the callback of the verdict picture either wins the level or frees the board for another try.
 * The progress bar's action ends the level when time runs out, unless a verdict is pending. Points
 * and the highest level won are kept in the settings.
 */
#include "timed/game590_game_sence.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/game_util.h"
#include "app/navigator.h"
#include "data/text_helpers.h"
#include "platform/action/basic_actions.h"
#include "platform/action/composite_actions.h"
#include "platform/platform.h"
#include "platform/scene/label.h"
#include "platform/system/settings_store.h"
#include "record/the_record.h"
#include "timed/timed_levels.h"

using namespace stage;

namespace {

const char* const kPointsKey = "point_game590";
// The level map reads the same key to decide which levels are open, so the two strings must stay
// equal.
const char* const kFinishedKey = "finishGateId_game590";

SettingsStore& settings() {
    return Platform::get().settings();
}

// Every character of a line is taken to be three bytes of UTF-8.
constexpr size_t kCharBytes = 3;

const Color3B kHintColor{94, 245, 204};
const Color3B kPlainColor = Color3B::white();

const float kSlotX5[] = {16, 33, 50, 67, 84};
const float kSlotX7[] = {11, 24, 37, 50, 63, 76, 89};
// Cell 13 has column 12 % 5 = 2 and row 12 / 5 = 2, so it stands at x 50, y 30, the centre of the
// grid.
const float kGridX[] = {10, 30, 50, 70, 90};
const float kGridY[] = {52, 41, 30, 19, 8};

}  // namespace

// Static, so that it is set before the screen exists and can be read while it is built.
int Game590GameSence::id = 1;

// The level must be stored first: the build takes no argument, and init() reads the level from id.
std::shared_ptr<Scene> Game590GameSence::createScene(int level) {
    id = level;
    return buildScene<Game590GameSence>();
}

// The order matters: the layout prints the points, the bar takes its place from the layout's
// background, and the board's labels need the line, the hints and the pool.
bool Game590GameSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::startBackgroundMusic("game590_bgmusic_game.mp3", false);
    // The purse starts at 500 when nothing is stored, and the range given is 0 to INT_MAX.
    board_.setPoints(settings().getIntegerInRange(kPointsKey, 500, 0, INT_MAX));
    finishedCount_ = settings().getIntegerInRange(kFinishedKey, 0, 0, timed::kLevelCount);
    recordPoem_ = recordPoemOfGame(Collection::Timed, id);
    readLine();
    initTiShiPos();
    buildLayout();
    runProgess();
    initData();
    registerListeners();
    schedulePeriodic(kPeriod);
    return true;
}

void Game590GameSence::buildLayout() {
    addBackground("game590_gamebg.png");
    addSprite("game590_kuang_top.png", 50, 75, 1);
    scaleBigToSmallRepeat(addSprite("game590_clock.png", 50, 95, 1));
    progressBackground_ = addSprite("game590_progessbg.png", 50, 83.5f, 1);
    // Width and height are scaled separately, so the bar follows the window's proportions.
    progressBackground_->setScale(W / kDesignWidth * 0.75f, H / kDesignHeight * 0.85f);
    progressSprite_ = addSprite("game590_progess.png", 50, 83.5f, 1);
    progressSprite_->setScale(W / kDesignWidth * 0.75f, H / kDesignHeight * 0.85f);
    addLabel(formatInto(nameBuffer_, "%d", id), "Arial", 44, 21, 75.5f, 0.5f);
    pointsLabel_ =
        addLabel(formatInto(nameBuffer_, "%d", board_.points()), "Arial", 44, 54, 75.3f, 0.5f);
    backButton_ = addSprite("game590_button_back.png", 75, 76, 0.65f);
    helpButton_ = addSprite("game590_button_help.png", 89, 76, 0.65f);
}

// Puts a timer made from the same picture in place of the plain bar, which is hidden. The timer
// goes from 0 to 100 percent in timeLimit_ seconds and then calls back once; this action, not
// secondsLeft_, decides when time is up.
void Game590GameSence::runProgess() {
    progressSprite_->setVisible(false);
    auto timer = ProgressTimer::create(Sprite::create("game590_progess.png"));
    timer->setType(ProgressTimer::Type::Bar);
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setMidpoint(Vec2(1, 0));
    timer->setReverseDirection(true);
    timer->setPosition(progressBackground_->getPosition());
    timer->setScale(progressBackground_->getScaleX(), progressBackground_->getScaleY());
    timer->setPercentage(0);
    // The scene takes over the timer here, so the local pointer is empty afterwards and
    // progressTimer_ must be used.
    progressTimer_ = add(std::move(timer));
    progressTimer_->runAction(
        Sequence::create(ProgressTo::create(float(timeLimit_), 100),
                         CallFuncN::create([this](Node* n) { runProgessCallback(n); })));
}

void Game590GameSence::runProgessCallback(Node*) {
    // The bar goes on running after a win; without this test it could turn a won level into a lost
    // one.
    if (ended_) {
        return;
    }
    if (checking_) {
        // The line was complete in time: its verdict ends the level.
        timeUp_ = true;
        return;
    }
    loseLevel();
}

// ended_ closes the board to touches and lets periodic() count three ticks until the map opens.
void Game590GameSence::loseLevel() {
    won_ = false;
    ended_ = true;
    GameUtil::playEffect("game590_game_fail.mp3");
    showResult(false);
}

// Called on the second tick after the line was completed. The blinking has to stop first, or a
// label caught in its dark phase could stay hidden under the verdict.
void Game590GameSence::judge() {
    for (auto& [k, label] : slotLabels_) {
        stopBlink(label);
    }
    if (isAnswerRight()) {
        GameUtil::playEffect("game590_answer_right.mp3");
        changeTargetFontLabelColor(116, 183, 0);
        // Points are paid for a first win alone: with finishedCount_ at 5, winning level 3 again
        // pays nothing and level 6 pays 10.
        if (id > finishedCount_) {
            Vec2 from = at(50, 60), to = pointsLabel_->getPosition();
            playPointAnimam(from.x, from.y, to.x, to.y, true, kWinReward);
        }
        showIsRight(true);
    } else {
        GameUtil::playEffect("game590_answer_wrong.mp3");
        changeTargetFontLabelColor(230, 0, 15);
        showIsRight(false);
    }
}

// The verdict travels in the picture's tag, 0 for right and 1 for wrong, and the callback reads it
// there once the blinking ends.
void Game590GameSence::showIsRight(bool right) {
    Sprite* picture = addSprite(right ? "game590_answer_right.png" : "game590_answer_wrong.png", 50,
                                60, 0.55f, 0, right ? 0 : 1);
    picture->runAction(Sequence::create(
        Blink::create(1.6f, 4), CallFuncN::create([this](Node* n) { showIsRightCallback(n); })));
}

// The tag is read before the picture is removed, since the node may be gone afterwards.
void Game590GameSence::showIsRightCallback(Node* picture) {
    bool right = picture->getTag() == 0;
    picture->removeFromParent();
    checking_ = false;
    // One counter serves both the wait for the verdict and the wait for the map, so it must start
    // again from 0 here.
    tickCounter_ = 0;
    // After a wrong verdict the characters stay in their slots. No slot is free then, so the
    // player must take one back before placing another.
    if (!right) {
        resumeTargetFontColor();
        if (timeUp_) {
            loseLevel();
        }
        return;
    }
    won_ = true;
    ended_ = true;
    recordEvent(recordPoem_, Collection::Timed, EventKind::Won, id);
    // Winning an earlier level again must not lower the stored progress.
    if (id > finishedCount_) {
        settings().setIntegerForKey(kFinishedKey, id);
    }
    GameUtil::playEffect("game590_game_success.mp3");
    showResult(true);
}

void Game590GameSence::showResult(bool won) {
    coverWindow(addSprite("game590_resultbg.png", 50, 50, 1, 3));
    Sprite* seal = addSprite(won ? "game590_img_win.png" : "game590_img_lose.png", 50, 35, 1, 3);
    auto shrink = ScaleBy::create(0.5f, 0.1f);
    // The seal turns once, shrinks to a tenth and grows back to its former size.
    seal->runAction(Sequence::create(RotateBy::create(0.9f, 360), shrink, shrink->reverse()));
}

// The picture rises for one second and flies to its target in another half. The amount is stored
// as its tag, and the purse changes only when it arrives.
void Game590GameSence::playPointAnimam(float x0, float y0, float x1, float y1, bool addPoints,
                                       int amount) {
    auto sprite = Sprite::create(addPoints ? "game590_point_add10.png" : "game590_point_rm50.png");
    sprite->setAnchorPoint(Vec2(0.5f, 0));
    sprite->setPosition(Vec2(x0, y0));
    applyScale(sprite.get(), 0.55f);
    Sprite* picture = add(std::move(sprite), 3, amount);
    picture->runAction(
        Sequence::create(MoveTo::create(1, Vec2(x0, y0 + H / kDesignHeight * 50)),
                         MoveTo::create(0.5f, Vec2(x1, y1)),
                         CallFuncN::create([this](Node* n) { playPointAnimamFinishCallback(n); })));
}

// The tag tells a reward from a payment, so kWinReward and kHelpPrice must remain different
// numbers. The purse is changed first, then shown and stored, so that both get the new value.
void Game590GameSence::playPointAnimamFinishCallback(Node* picture) {
    int amount = picture->getTag();
    picture->removeFromParent();
    if (amount == kWinReward) {
        board_.addReward();
    } else if (amount == kHelpPrice) {
        board_.payForHelp();
    }
    GameUtil::playEffect("game590_money.mp3");
    updatePointLabel(board_.points());
    settings().setIntegerForKey(kPointsKey, board_.points());
}

void Game590GameSence::updatePointLabel(int points) {
    pointsLabel_->setString(formatInto(nameBuffer_, "%d", points));
}

// Shows the line if the purse holds at least the price and help was not used before on this
// screen. Exactly 50 points are enough. A purse that is too small makes the points blink instead,
// whether or not help was used.
void Game590GameSence::askForHelp() {
    if (ended_ || checking_ || helpShown_) {
        return;
    }
    buttonScale(helpButton_);
    if (board_.points() >= kHelpPrice) {
        if (helpUsed_) {
            GameUtil::playEffect(timed::kWrongSound);
            return;
        }
        GameUtil::playEffect(timed::kClickSound);
        // Set at once and not when the payment arrives, so a second touch cannot buy help again in
        // between.
        helpUsed_ = true;
        showHelp();
        return;
    }
    GameUtil::playEffect(timed::kWrongSound);
    pointsLabel_->stopAllActions();
    // An earlier blink may have been stopped while the label was hidden.
    pointsLabel_->setVisible(true);
    pointsLabel_->runAction(Blink::create(1, 2));
}

// While helpShown_ is true, the board takes no moves; closing the panel opens it again.
void Game590GameSence::showHelp() {
    helpPanel_ = addSprite("game590_msg_tishi.png", 50, 30, 0.9f);
    helpText_ = addLabel(board_.line(), "Arial", 72, 50, 27, 0.5f);
    helpText_->setTextColor(Color3B::white());
    Vec2 from = at(50, 30), to = pointsLabel_->getPosition();
    playPointAnimam(from.x, from.y, to.x, to.y, false, kHelpPrice);
    helpShown_ = true;
}

void Game590GameSence::closeHelp() {
    GameUtil::playEffect(timed::kClickSound);
    helpText_->removeFromParent();
    helpPanel_->removeFromParent();
    // The nodes have left the scene, so these pointers must not be used again until the next
    // showHelp().
    helpText_ = nullptr;
    helpPanel_ = nullptr;
    helpShown_ = false;
}

void Game590GameSence::stopBlink(Node* node) {
    node->stopAllActions();
    node->setVisible(true);
}

// Runs once per kPeriod, one second. It drives the wait for the verdict, the wait for the map and
// the ticking sound.
void Game590GameSence::periodic(float) {
    if (checking_) {
        ++tickCounter_;
        // Testing for equality makes judge() run once, although checking_ stays true and the
        // counter goes on while the verdict picture blinks.
        if (tickCounter_ == 2) {
            judge();
        }
    }
    if (ended_) {
        ++tickCounter_;
        if (tickCounter_ == 3) {
            // A win leads to the page of the next level, a loss to the page of this one. The
            // minimum keeps a win on the last level from pointing past the end.
            int next = std::min(id + (won_ ? 1 : 0), timed::kLevelCount);
            openLevelMap(timed::pageOfLevel(next), TransitionKind::SplitCols);
        }
    } else {
        // The value before the decrement is tested, so 10 down to 1 give ten sounds.
        int before = secondsLeft_--;
        // The last ten seconds; none once the time is up and a verdict is awaited.
        if (before <= 10 && before > 0) {
            GameUtil::playEffect("game590_ticking_clock.mp3");
        }
    }
}

// The order of the tests sets what is possible in which state: the back button works throughout,
// an open help panel can be closed even after the end, and the board comes last.
bool Game590GameSence::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    if (hit(backButton_)) {
        keyback();
        return true;
    }
    if (hit(helpButton_)) {
        askForHelp();
        return true;
    }
    if (helpShown_ && hit(helpPanel_)) {
        closeHelp();
        return true;
    }
    if (ended_) {
        return true;
    }
    // A line awaiting its verdict must not change, or judge() would look at something other than
    // what was completed.
    if (checking_ || helpShown_) {
        GameUtil::playEffect(timed::kWrongSound);
        return true;
    }
    for (int c = 1; c <= kCellCount; ++c) {
        if (hit(cellPictures_[c])) {
            addOneFontFormSelectToTarget(cellPictures_[c]);
        }
    }
    for (int k = 1; k <= board_.count(); ++k) {
        if (hit(slotPictures_[k])) {
            fontBackToSelectFromTarget(slotPictures_[k]);
        }
    }
    return true;
}

void Game590GameSence::keyback() {
    GameUtil::playButtonEffect();
    openLevelMap(timed::pageOfLevel(id), TransitionKind::FlipY);
}

void Game590GameSence::openLevelMap(int page, TransitionKind kind) {
    Platform::get().director().replaceScene(sceneFor(Route::Game590Gate, page), kind, 1.0f);
}

void Game590GameSence::readLine() {
    board_.setLine(lineOfLevel(id));
}

std::string Game590GameSence::lineOfLevel(int level) {
    return text(formatInto(nameBuffer_, "game590_s_%d", level));
}

std::string Game590GameSence::firstCharacter(const std::string& text) {
    return text.substr(0, kCharBytes);
}

void Game590GameSence::initTiShiPos() {
    board_.setHintsOfLevel(id);
}

// The pool comes first: the cell labels read it with at(), which throws for a cell that is not
// there.
void Game590GameSence::initData() {
    initFonts();
    addTargetFontBgAndLabel();
    addSelectFontBgAndLabel();
}

// A filler is the first character of a random level's line. The board gets the drawing and the
// random numbers as functions and so needs neither the texts nor the screen.
void Game590GameSence::initFonts() {
    board_.fillPool(
        [this] { return firstCharacter(lineOfLevel(range_random(1, timed::kLevelCount))); },
        kRedrawLimit, [] { return std::rand(); });
}

void Game590GameSence::randomSelectAnswerMapOrder(int n) {
    board_.shufflePool(n, [] { return std::rand(); });
}

bool Game590GameSence::isFontInAnswer(const std::string& textValue) const {
    return board_.inLine(textValue);
}

int Game590GameSence::getCanUseTargetLabelTag() const {
    return board_.freeSlot();
}

bool Game590GameSence::isAnswerFinish() const {
    return board_.complete();
}

bool Game590GameSence::isAnswerRight() const {
    return board_.right();
}

// Draws the slots in their starting state, with text in the hints alone. The tag links a slot's
// picture to its number on the board, which fontBackToSelectFromTarget() reads on a touch.
void Game590GameSence::addTargetFontBgAndLabel() {
    const int count = board_.count();
    for (int k = 1; k <= count; ++k) {
        float x = 0, y = 0, scale = 1;
        if (count == 5) {
            x = kSlotX5[k - 1];
            y = 65;
            scale = 0.8f;
        } else if (count == 7) {
            x = kSlotX7[k - 1];
            y = 65;
            scale = 0.8f;
        }
        slotPictures_[k] = addSprite("game590_target_font_bg.png", x, y, scale, 0, k);
        bool hint = board_.isHint(k);
        Label* label = addLabel(board_.slotText(k), "Arial", 72, x, y, 0.5f);
        label->setTag(k);
        label->setTextColor(hint ? kHintColor : kPlainColor);
        label->setVisible(hint);
        slotLabels_[k] = label;
    }
}

void Game590GameSence::addSelectFontBgAndLabel() {
    for (int c = 1; c <= kCellCount; ++c) {
        float x = kGridX[(c - 1) % 5];
        float y = kGridY[(c - 1) / 5];
        cellPictures_[c] = addSprite("game590_select_font_bg.png", x, y, 0.41f, 0, c);
        Label* label = addLabel(board_.pool().at(c), "Arial", 60, x, y, 0.5f);
        label->setTag(c);
        label->setTextColor(kPlainColor);
        cellLabels_[c] = label;
    }
}

// The board moves first and names the slot; the labels follow. The label is looked up before
// place(), so the board makes no move that could not be drawn.
void Game590GameSence::addOneFontFormSelectToTarget(Sprite* cell) {
    const int c = cell->getTag();
    Label* cellLabel = find(cellLabels_, c);
    int s = cellLabel ? board_.place(c) : 0;
    if (s == 0) {
        GameUtil::playEffect(timed::kWrongSound);
        return;
    }
    GameUtil::playEffect(timed::kClickSound);
    changeSelectToTargetState(cellLabel, slotLabels_[s]);
    // Hints count as filled, so with five slots the third placement gets here.
    if (board_.complete()) {
        checking_ = true;
        for (auto& [k, label] : slotLabels_) {
            blink(label);
        }
    }
}

// For a hint or an empty slot the board answers cell 0. No label has that key, so the touch is
// refused without a test of its own.
void Game590GameSence::fontBackToSelectFromTarget(Sprite* slot) {
    const int k = slot->getTag();
    Label* slotLabel = find(slotLabels_, k);
    Label* cellLabel = slotLabel ? find(cellLabels_, board_.cellInSlot(k)) : nullptr;
    if (!cellLabel) {
        GameUtil::playEffect(timed::kWrongSound);
        return;
    }
    // The cell was looked up above because the board forgets the link once the character is back.
    board_.takeBack(k);
    GameUtil::playEffect(timed::kClickSound);
    cellLabel->setVisible(true);
    slotLabel->setString("");
    slotLabel->setVisible(false);
}

void Game590GameSence::changeSelectToTargetState(Label* cellLabel, Label* slotLabel) {
    // A copy of the text: the cell's label keeps its own and is merely hidden, so a return only
    // has to show it again.
    slotLabel->setString(cellLabel->getString());
    slotLabel->setVisible(true);
    cellLabel->setVisible(false);
}

void Game590GameSence::changeTargetFontLabelColor(int r, int g, int b) {
    for (auto& [k, label] : slotLabels_) {
        label->setTextColor(Color3B{uint8_t(r), uint8_t(g), uint8_t(b)});
    }
}

// Undoes the verdict's colour, which changeTargetFontLabelColor() also gave to the hints.
void Game590GameSence::resumeTargetFontColor() {
    for (auto& [k, label] : slotLabels_) {
        label->setTextColor(board_.isHint(k) ? kHintColor : kPlainColor);
    }
}
