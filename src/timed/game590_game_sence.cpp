#include "timed/game590_game_sence.h"

#include <algorithm>
#include <cstdlib>

#include "app/game_util.h"
#include "app/screen_routes.h"
#include "data/text_helpers.h"
#include "platform/action/basic_actions.h"
#include "platform/action/composite_actions.h"
#include "platform/media/sound_player.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "timed/timed_levels.h"

using namespace stage;

namespace {

const char* const kPointsKey = "point_game590";
const char* const kFinishedKey = "finishGateId_game590";
const char* const kClick = "game590_buttonclick.wav";
const char* const kWrong = "game590_wrong.mp3";
// Every character of a line is taken to be three bytes of UTF-8.
constexpr size_t kCharBytes = 3;

const Color3B kHintColor{94, 245, 204};
const Color3B kPlainColor = Color3B::white();

// Hint positions by level mod 10: the ten ways to choose 2 of 5.
const int kHints[10][2] = {{4, 5}, {1, 2}, {1, 3}, {1, 4}, {1, 5},
                           {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}};
const float kSlotX5[] = {16, 33, 50, 67, 84};
const float kSlotX7[] = {11, 24, 37, 50, 63, 76, 89};
const float kGridX[] = {10, 30, 50, 70, 90};
const float kGridY[] = {52, 41, 30, 19, 8};

SettingsStore& settings() {
    return Platform::get().settings();
}

}  // namespace

int Game590GameSence::id = 1;

std::shared_ptr<Scene> Game590GameSence::createScene(int level) {
    id = level;
    return buildScene<Game590GameSence>();
}

bool Game590GameSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::startBackgroundMusic("game590_bgmusic_game.mp3", false);
    points_ = settings().getIntegerForKey(kPointsKey, 500);
    finishedCount_ = settings().getIntegerForKey(kFinishedKey, 0);
    line_ = lineOfLevel(id);
    count_ = int(line_.size() / kCharBytes);
    for (int k = 1; k <= count_; ++k) {
        characters_[k] = line_.substr(kCharBytes * (k - 1), kCharBytes);
    }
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
    progressBackground_->setScale(W / kDesignWidth * 0.75f, H / kDesignHeight * 0.85f);
    progressSprite_ = addSprite("game590_progess.png", 50, 83.5f, 1);
    progressSprite_->setScale(W / kDesignWidth * 0.75f, H / kDesignHeight * 0.85f);
    addLabel(formatInto(nameBuffer_, "%d", id), "Arial", 44, 21, 75.5f, 0.5f);
    pointsLabel_ = addLabel(formatInto(nameBuffer_, "%d", points_), "Arial", 44, 54, 75.3f, 0.5f);
    backButton_ = addSprite("game590_button_back.png", 75, 76, 0.65f);
    helpButton_ = addSprite("game590_button_help.png", 89, 76, 0.65f);
}

void Game590GameSence::initData() {
    initFonts();
    addTargetFontBgAndLabel();
    addSelectFontBgAndLabel();
}

std::string Game590GameSence::lineOfLevel(int level) {
    return text(formatInto(nameBuffer_, "game590_s_%d", level));
}

std::string Game590GameSence::firstCharacter(const std::string& text) {
    return text.substr(0, kCharBytes);
}

void Game590GameSence::initTiShiPos() {
    int r = id % 10;
    if (r < 0 || r > 9) {
        hint1_ = 1;
        hint2_ = 2;
        return;
    }
    hint1_ = kHints[r][0];
    hint2_ = kHints[r][1];
}

void Game590GameSence::initFonts() {
    pool_.clear();
    // The characters to find come first; the hints are already on show.
    for (int k = 1; k <= count_; ++k) {
        pool_[k] = isHint(k) ? std::string() : characters_[k];
    }
    if (count_ <= kCellCount - 1) {
        for (int c = count_ + 1; c <= kCellCount; ++c) {
            std::string drawn;
            for (int tries = 0; tries < kRedrawLimit; ++tries) {
                drawn = firstCharacter(lineOfLevel(std::rand() % timed::kLevelCount + 1));
                if (!isFontInAnswer(drawn)) {
                    break;
                }
            }
            pool_[c] = drawn;
        }
    }
    randomSelectAnswerMapOrder(kCellCount);
    for (int c = 1; c <= kCellCount; ++c) {
        if (pool_[c].empty()) {
            pool_[c] = firstCharacter(lineOfLevel(std::rand() % timed::kLevelCount + 1));
        }
    }
}

void Game590GameSence::randomSelectAnswerMapOrder(int n) {
    for (int i = 1; i <= n; ++i) {
        int j = std::rand() % kCellCount + 1;
        if (j != i) {
            std::swap(pool_[i], pool_[j]);
        }
    }
}

bool Game590GameSence::isFontInAnswer(const std::string& textValue) const {
    for (const auto& [k, character] : characters_) {
        if (character == textValue) {
            return true;
        }
    }
    return false;
}

void Game590GameSence::addTargetFontBgAndLabel() {
    for (int k = 1; k <= count_; ++k) {
        float x = 0, y = 0, scale = 1;
        if (count_ == 5) {
            x = kSlotX5[k - 1];
            y = 65;
            scale = 0.8f;
        } else if (count_ == 7) {
            x = kSlotX7[k - 1];
            y = 65;
            scale = 0.8f;
        }
        slotPictures_[k] = addSprite("game590_target_font_bg.png", x, y, scale, 0, k);
        bool hint = isHint(k);
        Label* label = addLabel(hint ? characters_[k] : std::string(), "Arial", 72, x, y, 0.5f);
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
        Label* label = addLabel(pool_[c], "Arial", 60, x, y, 0.5f);
        label->setTag(c);
        label->setTextColor(kPlainColor);
        cellLabels_[c] = label;
    }
}

int Game590GameSence::getCanUseTargetLabelTag() const {
    for (const auto& [k, label] : slotLabels_) {
        if (!isHint(k) && !label->isVisible()) {
            return k;
        }
    }
    return 0;
}

bool Game590GameSence::isAnswerFinish() const {
    return std::all_of(slotLabels_.begin(), slotLabels_.end(),
                       [](const auto& slot) { return slot.second->isVisible(); });
}

bool Game590GameSence::isAnswerRight() const {
    for (const auto& [k, label] : slotLabels_) {
        auto it = characters_.find(k);
        if (it == characters_.end() || label->getString() != it->second) {
            return false;
        }
    }
    return true;
}

void Game590GameSence::addOneFontFormSelectToTarget(Sprite* cell) {
    Label* cellLabel = find(cellLabels_, cell->getTag());
    if (!cellLabel || !cellLabel->isVisible()) {
        timed::playEffect(kWrong);
        return;
    }
    int s = getCanUseTargetLabelTag();
    if (s == 0) {
        timed::playEffect(kWrong);
        return;
    }
    timed::playEffect(kClick);
    changeSelectToTargetState(cellLabel, slotLabels_[s]);
    if (isAnswerFinish()) {
        checking_ = true;
        for (auto& [k, label] : slotLabels_) {
            blink(label);
        }
    }
}

void Game590GameSence::fontBackToSelectFromTarget(Sprite* slot) {
    int k = slot->getTag();
    Label* slotLabel = find(slotLabels_, k);
    auto origin = origin_.find(k);
    Label* cellLabel = origin == origin_.end() ? nullptr : find(cellLabels_, origin->second);
    if (isHint(k) || !slotLabel || !slotLabel->isVisible() || !cellLabel ||
        cellLabel->isVisible()) {
        timed::playEffect(kWrong);
        return;
    }
    timed::playEffect(kClick);
    cellLabel->setVisible(true);
    slotLabel->setString("");
    slotLabel->setVisible(false);
}

void Game590GameSence::changeSelectToTargetState(Label* cellLabel, Label* slotLabel) {
    slotLabel->setString(cellLabel->getString());
    slotLabel->setVisible(true);
    cellLabel->setVisible(false);
    origin_[slotLabel->getTag()] = cellLabel->getTag();
}

void Game590GameSence::changeTargetFontLabelColor(int r, int g, int b) {
    for (auto& [k, label] : slotLabels_) {
        label->setTextColor(Color3B{uint8_t(r), uint8_t(g), uint8_t(b)});
    }
}

void Game590GameSence::resumeTargetFontColor() {
    for (auto& [k, label] : slotLabels_) {
        label->setTextColor(isHint(k) ? kHintColor : kPlainColor);
    }
}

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
    progressTimer_ = add(std::move(timer));
    progressTimer_->runAction(
        Sequence::create(ProgressTo::create(float(timeLimit_), 100),
                         CallFuncN::create([this](Node* n) { runProgessCallback(n); })));
}

void Game590GameSence::runProgessCallback(Node*) {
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

void Game590GameSence::loseLevel() {
    won_ = false;
    ended_ = true;
    timed::playEffect("game590_game_fail.mp3");
    showResult(false);
}

void Game590GameSence::judge() {
    for (auto& [k, label] : slotLabels_) {
        stopBlink(label);
    }
    if (isAnswerRight()) {
        timed::playEffect("game590_answer_right.mp3");
        changeTargetFontLabelColor(116, 183, 0);
        if (id > finishedCount_) {
            Vec2 from = at(50, 60), to = pointsLabel_->getPosition();
            playPointAnimam(from.x, from.y, to.x, to.y, true, kWinReward);
        }
        showIsRight(true);
    } else {
        timed::playEffect("game590_answer_wrong.mp3");
        changeTargetFontLabelColor(230, 0, 15);
        showIsRight(false);
    }
}

void Game590GameSence::showIsRight(bool right) {
    Sprite* picture = addSprite(right ? "game590_answer_right.png" : "game590_answer_wrong.png", 50,
                                60, 0.55f, 0, right ? 0 : 1);
    picture->runAction(Sequence::create(
        Blink::create(1.6f, 4), CallFuncN::create([this](Node* n) { showIsRightCallback(n); })));
}

void Game590GameSence::showIsRightCallback(Node* picture) {
    bool right = picture->getTag() == 0;
    picture->removeFromParent();
    checking_ = false;
    tickCounter_ = 0;
    if (!right) {
        resumeTargetFontColor();
        if (timeUp_) {
            loseLevel();
        }
        return;
    }
    won_ = true;
    ended_ = true;
    if (id > finishedCount_) {
        settings().setIntegerForKey(kFinishedKey, id);
    }
    timed::playEffect("game590_game_success.mp3");
    showResult(true);
}

void Game590GameSence::showResult(bool won) {
    addSprite("game590_resultbg.png", 50, 50, 1, 3);
    Sprite* seal = addSprite(won ? "game590_img_win.png" : "game590_img_lose.png", 50, 35, 1, 3);
    auto shrink = ScaleBy::create(0.5f, 0.1f);
    seal->runAction(Sequence::create(RotateBy::create(0.9f, 360), shrink, shrink->reverse()));
}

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

void Game590GameSence::playPointAnimamFinishCallback(Node* picture) {
    int amount = picture->getTag();
    picture->removeFromParent();
    if (amount == kWinReward) {
        points_ += kWinReward;
    } else if (amount == kHelpPrice) {
        points_ -= kHelpPrice;
    }
    points_ = std::max(points_, 0);
    timed::playEffect("game590_money.mp3");
    updatePointLabel(points_);
    settings().setIntegerForKey(kPointsKey, points_);
}

void Game590GameSence::updatePointLabel(int points) {
    pointsLabel_->setString(formatInto(nameBuffer_, "%d", points));
}

void Game590GameSence::askForHelp() {
    if (ended_ || checking_ || helpShown_) {
        return;
    }
    buttonScale(helpButton_);
    if (points_ >= kHelpPrice) {
        if (helpUsed_) {
            timed::playEffect(kWrong);
            return;
        }
        timed::playEffect(kClick);
        helpUsed_ = true;
        showHelp();
        return;
    }
    timed::playEffect(kWrong);
    pointsLabel_->stopAllActions();
    pointsLabel_->setVisible(true);
    pointsLabel_->runAction(Blink::create(1, 2));
}

void Game590GameSence::showHelp() {
    helpPanel_ = addSprite("game590_msg_tishi.png", 50, 30, 0.9f);
    helpText_ = addLabel(line_, "Arial", 72, 50, 27, 0.5f);
    helpText_->setTextColor(kPlainColor);
    Vec2 from = at(50, 30), to = pointsLabel_->getPosition();
    playPointAnimam(from.x, from.y, to.x, to.y, false, kHelpPrice);
    helpShown_ = true;
}

void Game590GameSence::closeHelp() {
    timed::playEffect(kClick);
    helpText_->removeFromParent();
    helpPanel_->removeFromParent();
    helpText_ = nullptr;
    helpPanel_ = nullptr;
    helpShown_ = false;
}

void Game590GameSence::buttonScale(Sprite* button) {
    auto up = ScaleBy::create(0.05f, 1.2f);
    button->runAction(Sequence::create(up, up->reverse()));
}

void Game590GameSence::stopBlink(Node* node) {
    node->stopAllActions();
    node->setVisible(true);
}

void Game590GameSence::periodic(float) {
    if (checking_) {
        ++tickCounter_;
        if (tickCounter_ == 2) {
            judge();
        }
    }
    if (ended_) {
        ++tickCounter_;
        if (tickCounter_ == 3) {
            int next = std::min(id + (won_ ? 1 : 0), timed::kLevelCount);
            openLevelMap(timed::pageOfLevel(next), TransitionKind::SplitCols);
        }
    } else {
        int before = secondsLeft_--;
        // The last ten seconds; none once the time is up and a verdict is awaited.
        if (before <= 10 && before > 0) {
            timed::playEffect("game590_ticking_clock.mp3");
        }
    }
}

bool Game590GameSence::hit(const Node* node) const {
    return node && node->getBoundingBox().containsPoint(touchPoint_);
}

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
    if (checking_ || helpShown_) {
        timed::playEffect(kWrong);
        return true;
    }
    for (int c = 1; c <= kCellCount; ++c) {
        if (hit(cellPictures_[c])) {
            addOneFontFormSelectToTarget(cellPictures_[c]);
        }
    }
    for (int k = 1; k <= count_; ++k) {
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
