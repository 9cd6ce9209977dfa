// The level's board: its line, the hint slots, the pool of 25 candidates in
// the grid, and moving characters between grid and slots.
#include "timed/game590_game_sence.h"

#include <cstdlib>

#include "app/game_util.h"
#include "app/slot_shuffle.h"
#include "data/text_helpers.h"
#include "platform/scene/label.h"
#include "timed/timed_levels.h"

using namespace stage;

namespace {

// Every character of a line is taken to be three bytes of UTF-8.
constexpr size_t kCharBytes = 3;

const Color3B kHintColor{94, 245, 204};
const Color3B kPlainColor = Color3B::white();

// Hint positions by level mod 10: the ten ways to choose 2 of 5.
const int kHints[10][2] = {{4, 5}, {1, 2}, {1, 3}, {1, 4}, {1, 5},
                           {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}};
// Slot positions are indexed by k - 1: in a line of seven, slot 4 takes kSlotX7[3] = 50, the
// middle.
const float kSlotX5[] = {16, 33, 50, 67, 84};
const float kSlotX7[] = {11, 24, 37, 50, 63, 76, 89};
// The grid is filled row by row: cell 7 has column (7 - 1) % 5 = 1 and row (7 - 1) / 5 = 1, so it
// stands at x 30, y 41.
const float kGridX[] = {10, 30, 50, 70, 90};
const float kGridY[] = {52, 41, 30, 19, 8};

}  // namespace

// Cuts the line into pieces of three bytes, keyed from 1: 15 bytes give five characters, and k = 2
// takes bytes 3 to 5. Bytes left over after the last full piece belong to no slot. characters_ and
// count_ must be set here before the pool and the slots are built from them.
void Game590GameSence::readLine() {
    line_ = lineOfLevel(id);
    count_ = int(line_.size() / kCharBytes);
    for (int k = 1; k <= count_; ++k) {
        characters_[k] = line_.substr(kCharBytes * (k - 1), kCharBytes);
    }
}

// The pool has to be filled first, because the cell labels copy their text from pool_ when they
// are created.
void Game590GameSence::initData() {
    initFonts();
    addTargetFontBgAndLabel();
    addSelectFontBgAndLabel();
}

std::string Game590GameSence::lineOfLevel(int level) {
    return text(formatInto(nameBuffer_, "game590_s_%d", level));
}

// A text shorter than three bytes comes back whole, and an empty one stays empty.
std::string Game590GameSence::firstCharacter(const std::string& text) {
    return text.substr(0, kCharBytes);
}

// Level 17 gives r = 7 and so slots 2 and 5; level 20 gives r = 0 and slots 4 and 5. Both hints
// lie within the first five slots, also in a line of seven.
void Game590GameSence::initTiShiPos() {
    int r = id % 10;
    // In C++ the remainder of a negative number is negative or zero, so this test keeps the index
    // inside kHints.
    if (r < 0 || r > 9) {
        hint1_ = 1;
        hint2_ = 2;
        return;
    }
    hint1_ = kHints[r][0];
    hint2_ = kHints[r][1];
}

// Builds the 25 candidates in three steps: the characters to find, random others, then a shuffle.
// With five characters and two hints, cells 1 to 5 get three characters and two blanks, and cells
// 6 to 25 get drawn ones.
void Game590GameSence::initFonts() {
    pool_.clear();
    // The characters to find come first; the hints are already on show.
    for (int k = 1; k <= count_; ++k) {
        // A blank holds the hint's place through the shuffle; the last loop fills it wherever it
        // ends up.
        pool_[k] = isHint(k) ? std::string() : characters_[k];
    }
    if (count_ <= kCellCount - 1) {
        for (int c = count_ + 1; c <= kCellCount; ++c) {
            std::string drawn;
            // The loop stops at the first character that is not in the line. If the tries run out,
            // the last draw is kept, even though it is in the line.
            for (int tries = 0; tries < kRedrawLimit; ++tries) {
                drawn = firstCharacter(lineOfLevel(range_random(1, timed::kLevelCount)));
                if (!isFontInAnswer(drawn)) {
                    break;
                }
            }
            pool_[c] = drawn;
        }
    }
    randomSelectAnswerMapOrder(kCellCount);
    // These draws are not compared with the line, so a blank may receive a second copy of one of
    // its characters.
    for (int c = 1; c <= kCellCount; ++c) {
        if (pool_[c].empty()) {
            pool_[c] = firstCharacter(lineOfLevel(range_random(1, timed::kLevelCount)));
        }
    }
}

void Game590GameSence::randomSelectAnswerMapOrder(int n) {
    shuffleSlots(pool_, n, [] { return std::rand(); });
}

// characters_ includes the hints, so a hint's character counts as being in the line too.
bool Game590GameSence::isFontInAnswer(const std::string& textValue) const {
    for (const auto& [k, character] : characters_) {
        if (character == textValue) {
            return true;
        }
    }
    return false;
}

// Draws the slots with their labels. The position tables are read only for the line length they
// were made for, which keeps k - 1 inside the array.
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
        // Visibility is the slot's state here: a hidden label means an empty slot, so hints start
        // visible and the rest hidden.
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

// The map runs in ascending order of key, so the leftmost empty slot comes first. Slots count from
// 1, which leaves 0 free to mean that none is left.
int Game590GameSence::getCanUseTargetLabelTag() const {
    for (const auto& [k, label] : slotLabels_) {
        if (!isHint(k) && !label->isVisible()) {
            return k;
        }
    }
    return 0;
}

// Hints are visible from the start, so a line of five is finished after three placements.
bool Game590GameSence::isAnswerFinish() const {
    return std::all_of(slotLabels_.begin(), slotLabels_.end(),
                       [](const auto& slot) { return slot.second->isVisible(); });
}

// Compares the text and not the cell it came from: two cells with the same character are equally
// right.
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
    // A hidden cell label means its character already stands in a slot.
    if (!cellLabel || !cellLabel->isVisible()) {
        GameUtil::playEffect(timed::kWrongSound);
        return;
    }
    int s = getCanUseTargetLabelTag();
    if (s == 0) {
        GameUtil::playEffect(timed::kWrongSound);
        return;
    }
    GameUtil::playEffect(timed::kClickSound);
    changeSelectToTargetState(cellLabel, slotLabels_[s]);
    if (isAnswerFinish()) {
        // From here on touches on the board are refused, and the periodic tick counts towards the
        // verdict.
        checking_ = true;
        for (auto& [k, label] : slotLabels_) {
            blink(label);
        }
    }
}

// Returns a character to the cell noted in origin_. That entry stays after a return, so the
// visibility of both labels tells whether it still holds: the slot's must be shown and the cell's
// hidden.
void Game590GameSence::fontBackToSelectFromTarget(Sprite* slot) {
    int k = slot->getTag();
    Label* slotLabel = find(slotLabels_, k);
    auto origin = origin_.find(k);
    Label* cellLabel = origin == origin_.end() ? nullptr : find(cellLabels_, origin->second);
    if (isHint(k) || !slotLabel || !slotLabel->isVisible() || !cellLabel ||
        cellLabel->isVisible()) {
        GameUtil::playEffect(timed::kWrongSound);
        return;
    }
    GameUtil::playEffect(timed::kClickSound);
    cellLabel->setVisible(true);
    slotLabel->setString("");
    slotLabel->setVisible(false);
}

void Game590GameSence::changeSelectToTargetState(Label* cellLabel, Label* slotLabel) {
    slotLabel->setString(cellLabel->getString());
    slotLabel->setVisible(true);
    cellLabel->setVisible(false);
    // Without this entry the character could not find its way back to its own cell.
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
