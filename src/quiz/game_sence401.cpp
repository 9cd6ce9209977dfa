/*
 * Runs one quiz: the player drags loose characters onto the cells of a poem's grid until each cell
 * holds the right one. init reads the poem, shuffles a copy of its characters and then lays out
 * the cells before the loose characters, since these take their touch size from the cells. A drag
 * runs from pickUp through onTouchMoved to changeAnswerState, which judges the drop; dragged_,
 * pickedFrom_ and pickedCell_ carry it between the calls. Cells are numbered from 1, with 0 for
 * none; filled_ marks the right ones and wrongIn_ those holding a wrong character. The last right
 * drop records the result and swaps the bottom buttons for those of the result.
 */
#include "quiz/game_sence401.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game_util.h"
#include "app/navigator.h"
#include "app/return_route.h"
#include "app/slot_shuffle.h"
#include "app/text_fit.h"
#include "data/game_counts.h"
#include "data/text_helpers.h"
#include "platform/action/basic_actions.h"
#include "platform/action/composite_actions.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "platform/ui/touch_area.h"
#include "quiz/quiz_poem.h"
#include "record/the_record.h"

using namespace stage;

namespace {

const char* const kFont = "fonts/huawenyuanti.ttf";
const Color3B kWhite(255, 255, 255);
const Color3B kLooseColour(247, 245, 208);
// A wrong character left in a cell: light vermilion, clear on the dark cells.
const Color3B kWrongColour(255, 110, 90);
// Shared by the marks and the wrong characters, so both blink in step.
constexpr float kMarkSeconds = 1.2f;
constexpr int kMarkBlinks = 3;
constexpr int kRaisedZ = 3;
constexpr float kBottomY = 7;
constexpr float kButtonScale = 0.5f;
// The plate's texts give way down to these sizes; a gap of design points
// keeps the title off the author.
constexpr float kPlateTitleFloor = 44, kPlateAuthorFloor = 28;
constexpr float kPlateGap = 4;

// The smallest box holding both: (0, 0, 10, 10) and (5, 5, 10, 10) give (0, 0, 15, 15).
Rect spanning(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return Rect(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

}  // namespace

int GameSence401::id = 1;
bool GameSence401::changeBgMusic = true;

std::shared_ptr<Scene> GameSence401::createScene(int poem, bool changeBgMusicValue) {
    // The scene reads both statics while it is built, so they are set first.
    id = poem;
    changeBgMusic = changeBgMusicValue;
    return buildScene<GameSence401>();
}

int GameSence401::getNextId() const {
    return quiz_poem::nextPoem(id, quizPoemCount(*texts_));
}

int GameSence401::getPrevId() const {
    return quiz_poem::prevPoem(id, quizPoemCount(*texts_));
}

bool GameSence401::init() {
    if (!Screen::init()) {
        return false;
    }
    // Moving on by the previous or next button passes false, which leaves the running music alone.
    if (changeBgMusic) {
        GameUtil::startBackgroundMusic("bgmusic_game401.mp3", false);
    }
    Platform::get().settings().setIntegerForKey("itemId_game401", id);
    resultShown_ = false;
    dragged_ = nullptr;
    pickedCell_ = 0;
    wrongIn_.clear();
    resultBack_ = resultRetry_ = resultNext_ = resultStudy_ = nullptr;

    readPoem();
    recordPoem_ = recordPoemOfGame(Collection::Quiz, id);
    // Needs readPoem's cell count and characters, and must come before the labels are made from
    // the shuffled order.
    randomArrayOrder(cellCount_);

    addBackground("game401_gamebg.png");
    addBottomButtons();
    addTitlePlate();
    addTargetFontBg();
    addSelectFontLabel();

    registerListeners();
    schedulePeriodic(kPeriod);
    return true;
}

void GameSence401::readPoem() {
    grid_ = QuizGrid(quiz_poem::lineLength(*texts_, id));
    cellCount_ = grid_.cellCount();
    int k = 0;
    for (int r = 1; r <= QuizGrid::kRows; ++r) {
        for (int c = 1; c <= grid_.perLine(); ++c) {
            ++k;
            // Numbered row by row: with 5 characters a line, row 2, column 3 is cell 8. answers_
            // keeps this order for judging, while choices_ is shuffled.
            answers_[k] = choices_[k] = quiz_poem::piece(*texts_, r, id, c);
            filled_[k] = false;
        }
    }
}

void GameSence401::randomArrayOrder(int n) {
    shuffleSlots(choices_, n, [] { return std::rand(); });
}

void GameSence401::addBottomButtons() {
    backButton_ = addSprite("game401_gamebtn_back.png", 15, kBottomY, kButtonScale, 3);
    backButton_->setTouchTarget(true);
    prevButton_ = addSprite("game401_btn_prev.png", 38.5f, kBottomY, kButtonScale);
    prevButton_->setTouchTarget(true);
    studyButton_ = addSprite("game401_btn_answer.png", 61.5f, kBottomY, kButtonScale);
    nextButton_ = addSprite("game401_btn_next.png", 85, kBottomY, kButtonScale);
    nextButton_->setTouchTarget(true);
}

void GameSence401::addTitlePlate() {
    Sprite* plate = addSprite("game401_game_titlebg.png", 50, 84, 1);
    plate->setScale(W / kDesignWidth * 0.8f, H / kDesignHeight * 0.35f);

    Label* number = addLabel(formatInto(nameBuffer_, "%d", id), kFont, 30, 2, 87.5f, 0.5f);
    number->setAnchorPoint(Vec2(0, 0.5f));
    number->setColor(kWhite);
    Label* title = addLabel(quiz_poem::title(*texts_, id), kFont, 66, 50, 84, 0.5f);
    title->setColor(kWhite);
    Label* author = addLabel(quiz_poem::author(*texts_, id), kFont, 40, 90, 81, 0.5f);
    author->setColor(kWhite);
    fitPlateTexts(*plate, *title, *author);
}

// Both inside the plate's frame; the title, centred, stops short of the
// author in the corner.
void GameSence401::fitPlateTexts(const Sprite& plate, Label& title, Label& author) {
    const Rect inside = panelInterior(plate);
    // Fitted before the title, whose room ends at the author's left edge.
    fitText(author, {inside, kPlateAuthorFloor, false});
    const float gap = kPlateGap * W / kDesignWidth;
    const float x = title.getPositionX();
    // The title's box stays centred on x, so the nearer limit sets both halves. With the frame
    // from 100 to 900, x at 500, the author's edge at 820 and a gap of 4, half is 316 and the box
    // runs from 184 to 816.
    const float half = std::min(x - inside.minX(), author.getBoundingBox().minX() - gap - x);
    fitText(title,
            {Rect(x - half, inside.minY(), 2 * half, inside.size.height), kPlateTitleFloor, true});
}

void GameSence401::addTargetFontBg() {
    for (int k = 1; k <= cellCount_; ++k) {
        cellPictures_[k] = addSprite("game401_font_bg.png", grid_.cellX(k), grid_.cellY(k),
                                     grid_.cellScale(), 0, k);
    }
}

void GameSence401::addSelectFontLabel() {
    for (int k = 1; k <= cellCount_; ++k) {
        Label* l =
            addLabel(choices_[k], kFont, grid_.fontSize(), grid_.cellX(k), grid_.looseY(k), 0.5f);
        l->setColor(kLooseColour);
        // pickUp passes over labels tagged 0, the tag a right drop gives them.
        l->setTag(kMovable);
        // A finger picks a character up anywhere in a square as large as a
        // cell, not only on its strokes.
        l->setTouchSize(cellPictures_[k]->getBoundingBox().size);
        l->setTouchTarget(true);
        // The key is the label's home place in the pool; it stays the same wherever the label
        // goes, and dropBack relies on it.
        looseCharacters_[k] = l;
    }
    // The cells' boxes, and as large a box around every loose character.
    playArea_ = Rect();
    for (int k = 1; k <= cellCount_; ++k) {
        const Rect cell = cellPictures_[k]->getBoundingBox();
        const Vec2 slot = at(grid_.cellX(k), grid_.looseY(k));
        const Rect around(slot.x - cell.size.width / 2, slot.y - cell.size.height / 2,
                          cell.size.width, cell.size.height);
        // The first cell starts the area; joined to the empty Rect instead, it would take in that
        // Rect's corner as well.
        playArea_ = spanning(k == 1 ? cell : spanning(playArea_, cell), around);
    }
}

Sprite* GameSence401::cellPicture(int k) const {
    auto it = cellPictures_.find(k);
    return it == cellPictures_.end() ? nullptr : it->second;
}

Label* GameSence401::looseCharacter(int k) const {
    auto it = looseCharacters_.find(k);
    return it == looseCharacters_.end() ? nullptr : it->second;
}

Label* GameSence401::wrongIn(int k) const {
    auto it = wrongIn_.find(k);
    return it == wrongIn_.end() ? nullptr : it->second;
}

bool GameSence401::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    // Once the result is up, the grid no longer responds; before that, a button wins over a
    // character lying under the same point.
    if (resultShown_) {
        touchResultButtons();
    } else if (!touchBottomButtons()) {
        pickUp(touchPoint_);
    }
    return true;
}

bool GameSence401::touchResultButtons() {
    if (hit(resultBack_)) {
        keyback();
    } else if (hit(resultRetry_)) {
        GameUtil::playButtonEffect();
        openQuiz(id, true, TransitionKind::SplitCols);
    } else if (hit(resultNext_)) {
        GameUtil::playButtonEffect();
        openQuiz(getNextId(), true, TransitionKind::RotoZoom);
    } else if (hit(resultStudy_)) {
        GameUtil::playButtonEffect();
        openStudy();
    } else {
        return false;
    }
    return true;
}

bool GameSence401::touchBottomButtons() {
    // showResult hides these buttons without removing them, so visibility is part of the test.
    auto shown = [&](Sprite* button) { return button->isVisible() && hit(button); };
    if (shown(backButton_)) {
        keyback();
    } else if (shown(studyButton_)) {
        GameUtil::playButtonEffect();
        openStudy();
    } else if (shown(nextButton_)) {
        GameUtil::playButtonEffect();
        openQuiz(getNextId(), false, TransitionKind::SlideInR);
    } else if (shown(prevButton_)) {
        GameUtil::playButtonEffect();
        openQuiz(getPrevId(), false, TransitionKind::SlideInL);
    } else {
        return false;
    }
    return true;
}

void GameSence401::pickUp(Vec2 p) {
    // Where two squares meet (a character in a cell beside a loose one), the
    // nearer character is the one meant.
    Label* nearest = nullptr;
    float best = 0;
    for (int k = 1; k <= cellCount_; ++k) {
        Label* l = looseCharacters_[k];
        if (l->getTag() == 0 || !touchArea(*l).containsPoint(p)) {
            continue;
        }
        Rect box = l->worldBoundingBox();
        // Measured from the centres, as the squares may overlap: a point 20 from one centre and 35
        // from the other takes the first. On a tie the lower number stays.
        float d = std::hypot(box.midX() - p.x, box.midY() - p.y);
        if (!nearest || d < best) {
            nearest = l;
            best = d;
        }
    }
    if (!nearest) {
        return;
    }
    dragged_ = nearest;
    GameUtil::playButtonEffect();
    nearest->setLocalZOrder(kRaisedZ);
    // Both are kept for the way back: putBack needs the position, and a cell of 0 tells the drop
    // that the character came from the pool.
    pickedFrom_ = nearest->getPosition();
    pickedCell_ = takeOutOfCell(nearest);
}

// A character lying wrong in a cell is loose again, and the cell free.
// Returns that cell, 0 when it lay in none.
int GameSence401::takeOutOfCell(Label* l) {
    l->stopAllActions();
    // Stopping a blink midway may leave the label hidden.
    l->setVisible(true);
    l->setColor(kLooseColour);
    for (auto it = wrongIn_.begin(); it != wrongIn_.end(); ++it) {
        if (it->second == l) {
            const int k = it->first;
            wrongIn_.erase(it);
            return k;
        }
    }
    return 0;
}

void GameSence401::onTouchMoved(Touch* touch, Event*) {
    if (dragged_) {
        dragged_->setPosition(touch->getLocation());
    }
}

void GameSence401::onTouchEnded(Touch*, Event*) {
    if (dragged_) {
        changeAnswerState(dragged_);
        dragged_ = nullptr;
    }
}

// A cancelled drag is not judged: the character goes back, and a later touch
// must not carry it off.
void GameSence401::onTouchCancelled(Touch*, Event*) {
    if (dragged_) {
        putBack(dragged_);
        dragged_ = nullptr;
    }
}

bool GameSence401::changeAnswerState(Label* dropped) {
    const int k = firstCellUnder(dropped);
    if (k == 0) {
        // From the pool, a character may stay where it fell if there is room; one taken from a
        // cell is sent home.
        if (pickedCell_ != 0 || !hasRoom(dropped)) {
            dropBack(dropped);
        }
        return false;
    }
    const Vec2 at = cellPictures_[k]->getPosition();
    // Picking up has already freed the character's former cell, so dropping it there again is
    // judged as a new try.
    if (isTaken(k)) {
        GameUtil::playEffect("game401_wrong.mp3");
        dropBack(dropped);
        return false;
    }
    // Texts are compared, not numbers, so equal characters are interchangeable: if cells 2 and 9
    // want the same one, either label fits either cell.
    if (dropped->getString() != answers_[k]) {
        GameUtil::playEffect("game401_answer_wrong.mp3");
        showIsRightAnim(false, at.x, at.y);
        // Counts drops, not characters: the same one dropped wrong in three cells adds 3. A drop
        // on a taken cell adds nothing.
        ++wrongDrops_;
        leaveWrong(dropped, k);
        blinkWrongWhenFull(k);
        return false;
    }
    GameUtil::playEffect("game401_answer_right.mp3");
    // Marked now, though the label takes a second to slide in, so the cell counts as taken
    // meanwhile.
    filled_[k] = true;
    dropped->setTag(0);
    dropped->setColor(kWhite);
    dropped->runAction(MoveTo::create(1.0f, at));
    showIsRightAnim(true, at.x, at.y);
    if (isAnswerFinish()) {
        GameUtil::playEffect("game401_gate_success.mp3");
        // Set along with the last cell, so that later touches go to the result's buttons.
        resultShown_ = true;
        recordEvent(recordPoem_, Collection::Quiz, EventKind::Solved, wrongDrops_);
        showResult();
    } else {
        // 0 is no cell, so each wrong cell gets a fresh mark.
        blinkWrongWhenFull(0);
    }
    return true;
}

int GameSence401::firstCellUnder(const Label* dropped) const {
    const Rect box = dropped->getBoundingBox();
    for (int k = 1; k <= cellCount_; ++k) {
        // Any overlap is enough and the lowest number wins: a label mostly on cell 4 but touching
        // cell 3 is judged against 3.
        if (cellPictures_.at(k)->getBoundingBox().intersects(box)) {
            return k;
        }
    }
    return 0;
}

bool GameSence401::isTaken(int k) const {
    return filled_.at(k) || wrongIn_.count(k) > 0;
}

// Off the cells a character may rest anywhere in the two grids, on no other.
bool GameSence401::hasRoom(const Label* dropped) const {
    const Rect box = dropped->getBoundingBox();
    // Just the centre has to lie inside, so a label may stick out over the edge.
    if (!playArea_.containsPoint(Vec2(box.midX(), box.midY()))) {
        return false;
    }
    for (const auto& [k, other] : looseCharacters_) {
        if (other != dropped && other->getBoundingBox().intersects(box)) {
            return false;
        }
    }
    return true;
}

// To where it was picked up, as it was there: lying wrong in a cell again if
// it was taken from one.
void GameSence401::putBack(Label* l) {
    // Comes first, because leaveWrong works from the label's current place; having been kept
    // inside the cell before, the label does not shift now.
    l->setPosition(pickedFrom_);
    if (pickedCell_ != 0) {
        leaveWrong(l, pickedCell_);
        pickedCell_ = 0;
    }
}

// Dropped on no free cell. Taken out of a cell, it goes to its own place in
// the pool, so a child can be rid of a wrong one by dragging it anywhere;
// from the pool, back where it was picked up.
void GameSence401::dropBack(Label* l) {
    if (pickedCell_ == 0) {
        putBack(l);
        return;
    }
    pickedCell_ = 0;
    for (const auto& [k, other] : looseCharacters_) {
        if (other == l) {
            l->setPosition(at(grid_.cellX(k), grid_.looseY(k)));
        }
    }
}

// Where it fell, but kept within the cell so it covers no neighbour.
void GameSence401::leaveWrong(Label* l, int k) {
    wrongIn_[k] = l;
    l->setColor(kWrongColour);
    const Rect cell = cellPictures_[k]->getBoundingBox();
    const Rect box = l->getBoundingBox();
    // Half the spare room on each side. In a cell 60 wide, a label 40 wide may lie up to 10 off
    // centre: dropped 25 off, it is moved back by 15. A label larger than the cell has no room and
    // is centred.
    const float dx = std::max(0.f, (cell.size.width - box.size.width) / 2);
    const float dy = std::max(0.f, (cell.size.height - box.size.height) / 2);
    const Vec2 off(box.midX() - cell.midX(), box.midY() - cell.midY());
    const Vec2 kept(std::clamp(off.x, -dx, dx), std::clamp(off.y, -dy, dy));
    l->setPosition(l->getPosition() + (kept - off));
}

// Every cell holds a character and some are wrong: show again which (the
// cell just marked has its mark already).
void GameSence401::blinkWrongWhenFull(int justMarked) {
    if (wrongIn_.empty()) {
        return;
    }
    for (int k = 1; k <= cellCount_; ++k) {
        if (!isTaken(k)) {
            return;
        }
    }
    for (const auto& [k, l] : wrongIn_) {
        if (k != justMarked) {
            const Vec2 at = cellPictures_[k]->getPosition();
            showIsRightAnim(false, at.x, at.y);
        }
        // Ends a blink still running and undoes its hidden phase, so the new one starts from a
        // visible label.
        l->stopAllActions();
        l->setVisible(true);
        l->runAction(Blink::create(kMarkSeconds, kMarkBlinks));
    }
}

bool GameSence401::isAnswerFinish() const {
    for (int k = 1; k <= cellCount_; ++k) {
        // A wrong character does not count here, and neither does a cell without an entry.
        auto it = filled_.find(k);
        if (it == filled_.end() || !it->second) {
            return false;
        }
    }
    return true;
}

void GameSence401::showIsRightAnim(bool right, float x, float y) {
    auto mark = Sprite::create(right ? "game401_answer_right.png" : "game401_answer_wrong.png");
    mark->setPosition(Vec2(x, y));
    applyScale(mark.get(), 0.25f);
    Sprite* shown = add(std::move(mark), 2);
    // The mark removes itself after blinking, so no pointer to it is kept.
    shown->runAction(
        Sequence::create(Blink::create(kMarkSeconds, kMarkBlinks), RemoveSelf::create()));
}

void GameSence401::showResult() {
    for (Sprite* b : {backButton_, prevButton_, studyButton_, nextButton_}) {
        b->setVisible(false);
    }
    coverWindow(addSprite("resultbg.png", 50, 50, 1, 3));
    auto win = Sprite::create("game401_img_win.png");
    win->setPosition(at(50, 27));
    applyUniformScale(win.get(), 1);
    Sprite* shown = add(std::move(win), 3);
    auto shrink = ScaleBy::create(0.5f, 0.1f);
    // ScaleBy multiplies, so the reverse undoes it: after the turn, a scale of 1 goes to 0.1 and
    // back to 1, 1.9 seconds in all.
    auto grow = shrink->reverse();
    shown->runAction(Sequence::create(RotateBy::create(0.9f, 360), shrink, grow));

    resultBack_ = addSprite("game401_gamebtn_back.png", 15, kBottomY, kButtonScale, 3);
    resultBack_->setTouchTarget(true);
    resultRetry_ = addSprite("game401_gamebtn_refresh.png", 38.5f, kBottomY, kButtonScale, 3);
    resultRetry_->setTouchTarget(true);
    resultStudy_ = addSprite("game401_gamebtn_study.png", 61.5f, kBottomY, kButtonScale, 3);
    resultStudy_->setTouchTarget(true);
    resultNext_ = addSprite("game401_gamebtn_next.png", 85, kBottomY, kButtonScale, 3);
    resultNext_->setTouchTarget(true);
}

void GameSence401::openQuiz(int poem, bool music, TransitionKind kind) {
    id = poem;
    changeBgMusic = music;
    Platform::get().director().replaceScene(sceneFor(Route::GameSence401, poem, music), kind, 1.0f);
}

void GameSence401::openStudy() {
    Platform::get().director().replaceScene(sceneFor(Route::GameSence401Study, id),
                                            TransitionKind::SplitRows, 1.0f);
}

void GameSence401::keyback() {
    GameUtil::playButtonEffect();
    // true from goBack means the return is taken care of; otherwise the gate list opens, given
    // this poem.
    if (return_route::goBack(Route::GameSence401)) {
        return;
    }
    Platform::get().director().replaceScene(sceneFor(Route::Game401Gate, id),
                                            TransitionKind::FadeDownTiles, 1.0f);
}
