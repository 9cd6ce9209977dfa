/*
 * Lays out one poem as six labels beside a column of four buttons, then hands labels, recording
 * paths and the play button to a RowPlayback that does the reciting. The static id decides which
 * poem is built, so createScene sets it before the scene is constructed. Within init the button
 * faces must be loaded before the buttons, and the rows are fitted only once the buttons exist.
 * Touches and the periodic tick both go to the playback, which calls back to light a row or to
 * change the scene.
 */
#include "quiz/game_sence401_study.h"

#include <algorithm>

#include "app/game_util.h"
#include "app/navigator.h"
#include "app/text_fit.h"
#include "data/game_counts.h"
#include "data/text_helpers.h"
#include "platform/media/texture_cache.h"
#include "platform/platform.h"
#include "quiz/quiz_poem.h"

using namespace stage;

namespace {

const char* const kFont = "fonts/huawenyuanti.ttf";
const Color3B kBlue(146, 233, 254);
// Rows lie 60 design units apart.
constexpr float kRowStep = 60;
// Title, author, then the four lines. addRows creates the labels at these sizes and then applies a
// scale of 0.5 to them.
const float kRowFontSizes[RowPlayback::kRows] = {70, 60, 66, 66, 66, 66};
// A long row gives way down to this size, centred where it was, this many
// design points clear of the window's edge and of the buttons' column.
constexpr float kRowFloor = 44;
constexpr float kRowGap = 4;
// Row recordings: "game401_shi_" + poem + part + ".mp3".
const char* const kRecordingParts[RowPlayback::kRows] = {"_title",    "_author",   "_content1",
                                                         "_content2", "_content3", "_content4"};

}  // namespace

// One value for the whole class: once openStudy has set it, the screen being left sees the new
// number too.
int GameSence401Study::id = 1;

std::shared_ptr<Scene> GameSence401Study::createScene(int poem) {
    id = poem;
    return buildScene<GameSence401Study>();
}

int GameSence401Study::getNextId() const {
    return quiz_poem::nextPoem(id, quizPoemCount(*texts_));
}

int GameSence401Study::getPrevId() const {
    return quiz_poem::prevPoem(id, quizPoemCount(*texts_));
}

bool GameSence401Study::init() {
    if (!Screen::init()) {
        return false;
    }
    // No music of its own: the music channel carries the recordings.
    GameUtil::stopBackgroundMusic();
    // Both faces are needed before initData runs: addButtons makes the play sprite from one and
    // gives the playback the pair.
    auto& textures = Platform::get().textures();
    playFace_ = textures.addImage("gamestudy_btn_play.png");
    pauseFace_ = textures.addImage("gamestudy_btn_pause.png");
    addBackground("game401_gamestudy_bg.png");
    initData();
    registerListeners();
    // Started last, so that the first tick finds the rows and the button already handed to the
    // playback.
    schedulePeriodic(kPeriod);
    return true;
}

void GameSence401Study::initData() {
    titlePosition_ = at(46, 65);
    defaultColor_ = Color3B(255, 255, 255);
    Label* number = addLabel(formatInto(nameBuffer_, "%d", id), kFont, 30, 46, 3, 0.5f);
    // Anchored at its left edge, the number keeps its starting point whether it has one digit or
    // three.
    number->setAnchorPoint(Vec2(0, 0.5f));
    number->setColor(Color3B(255, 255, 255));
    addRows();
    addButtons();
    // Comes after both calls above, since it measures the rows against the boxes of the buttons.
    fitRows();
}

void GameSence401Study::addRows() {
    const std::string texts[RowPlayback::kRows] = {
        quiz_poem::title(*texts_, id),   quiz_poem::author(*texts_, id),
        quiz_poem::line(*texts_, 1, id), quiz_poem::line(*texts_, 2, id),
        quiz_poem::line(*texts_, 3, id), quiz_poem::line(*texts_, 4, id)};
    RowPlayback::Rows rows;
    Vec2 position = titlePosition_;
    for (int r = 1; r <= RowPlayback::kRows; ++r) {
        // Rows count from 1, as in the playback's callbacks, while the arrays count from 0.
        const size_t i = size_t(r - 1);
        auto label = Label::createWithTTF(texts[i], kFont, kRowFontSizes[i]);
        label->setPosition(position);
        applyScale(label.get(), 0.5f);
        label->setColor(defaultColor_);
        rows_[i] = add(std::move(label));
        rows.nodes[i] = rows_[i];
        rows.recordings[i] =
            formatInto(nameBuffer_, "%s%d%s%s", "game401_shi_", id, kRecordingParts[i], ".mp3");
        // The step follows the window height: at half the design height the rows lie 30 units
        // apart instead of 60.
        position.y -= H / kDesignHeight * kRowStep;
    }
    // Clearing all rows before lighting one leaves at most a single blue row, whichever row was
    // lit before.
    rows.light = [this](int r) {
        resetColor();
        setColorBlue(rows_[size_t(r - 1)]);
    };
    playback_.setRows(std::move(rows));
}

// Shrinks long rows without moving their centres. The room on both sides is the smaller of the
// distances to the window's left edge and to the buttons. With W equal to kDesignWidth the gap is
// 4; a row centred at 300 with the buttons starting at 700 has 296 on the left and 396 on the
// right, so it gets 592, from 4 to 596.
void GameSence401Study::fitRows() {
    const float gap = kRowGap * W / kDesignWidth;
    float column = W;
    // Ends as the left edge of the button that reaches furthest left, so one limit serves all
    // rows.
    for (Sprite* b : {prevButton_, playButton_, nextButton_, backButton_}) {
        column = std::min(column, b->getBoundingBox().minX());
    }
    for (Label* row : rows_) {
        const float x = row->getPositionX();
        const float half = std::min(x - gap, column - gap - x);
        const Rect box = row->getBoundingBox();
        fitText(*row, {Rect(x - half, box.minY(), 2 * half, box.size.height), kRowFloor, false});
    }
}

void GameSence401Study::addButtons() {
    prevButton_ = addSprite("gamestudy_btn_prev.png", 90, 67, 0.9f);
    prevButton_->setTouchTarget(true);
    auto play = Sprite::createWithTexture(playFace_);
    play->setPosition(at(90, 53));
    applyScale(play.get(), 0.9f);
    playButton_ = add(std::move(play));
    playButton_->setTouchTarget(true);
    nextButton_ = addSprite("gamestudy_btn_next.png", 90, 39, 0.9f);
    nextButton_->setTouchTarget(true);
    backButton_ = addSprite("gamestudy_btn_back.png", 90, 25, 0.9f);
    backButton_->setTouchTarget(true);
    // Needs playButton_ to exist and both faces to be loaded.
    playback_.setButton({playButton_, playFace_, pauseFace_});
}

void GameSence401Study::setColorBlue(Label* label) {
    label->setColor(kBlue);
}

void GameSence401Study::resetColor() {
    for (Label* l : rows_) {
        l->setColor(defaultColor_);
    }
}

void GameSence401Study::periodic(float) {
    playback_.autoPlayStep();
}

// Back, the six rows (title first), next, previous, play/pause.
bool GameSence401Study::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    playback_.touch(touchPoint_,
                    {backButton_, nextButton_, prevButton_, [this] { keyback(); },
                     [this] { openStudy(getNextId(), TransitionKind::PageTurnForward); },
                     [this] { openStudy(getPrevId(), TransitionKind::PageTurnBackward); }},
                    [this](const Node* n) { return hit(n); });
    return true;
}

void GameSence401Study::openStudy(int poem, TransitionKind kind) {
    GameUtil::playButtonEffect();
    // Stops the ticks first, so that auto-play is not stepped on by this screen during the
    // one-second transition.
    unschedule("periodic");
    id = poem;
    Platform::get().director().replaceScene(sceneFor(Route::GameSence401Study, poem), kind, 1.0f);
}

// A recording still playing is left to the quiz, which restarts its own music.
void GameSence401Study::keyback() {
    GameUtil::playButtonEffect();
    unschedule("periodic");
    // Passes the current id, so after paging through poems the quiz opens on the one studied last,
    // not on the one study mode was entered from.
    Platform::get().director().replaceScene(sceneFor(Route::GameSence401, id, true),
                                            TransitionKind::FadeDownTiles, 1.0f);
}
