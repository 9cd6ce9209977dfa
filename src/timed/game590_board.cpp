/*
 * Keeps the state of a puzzle in which the missing characters of a line are picked from a pool of
 * cells. Slots and cells both count from 1, which leaves 0 free to mean none. The line and the
 * hints must be set before fillPool, which builds the cells from them. After that, place and
 * takeBack only change slotCell_, the map from slot to cell, and the questions about the board are
 * answered from it.
 */
#include "timed/game590_board.h"

#include <algorithm>
#include <climits>

#include "app/slot_shuffle.h"

namespace {

// Every character of a line is taken to be three bytes of UTF-8.
constexpr size_t kCharBytes = 3;

// Hint positions by level mod 10: the ten ways to choose 2 of 5.
const int kHints[10][2] = {{4, 5}, {1, 2}, {1, 3}, {1, 4}, {1, 5},
                           {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}};

}  // namespace

void Game590Board::setLine(const std::string& line) {
    line_ = line;
    characters_.clear();
    slotCell_.clear();
    // A broken tail is dropped: 16 bytes give 5 characters.
    int count = int(line_.size() / kCharBytes);
    for (int k = 1; k <= count; ++k) {
        characters_[k] = line_.substr(kCharBytes * (k - 1), kCharBytes);
    }
}

void Game590Board::setHintsOfLevel(int level) {
    // Level 13 gives 3 and so slots 1 and 4. A negative level leaves a negative remainder and
    // falls back to 1 and 2.
    int r = level % 10;
    if (r < 0 || r > 9) {
        hint1_ = 1;
        hint2_ = 2;
        return;
    }
    hint1_ = kHints[r][0];
    hint2_ = kHints[r][1];
}

void Game590Board::fillPool(const std::function<std::string()>& draw, int redrawLimit,
                            const std::function<int()>& random) {
    pool_.clear();
    slotCell_.clear();
    const int n = count();
    // The characters to find come first; the hints are already on show.
    for (int k = 1; k <= n; ++k) {
        // With hints 2 and 4 of five, cells 1, 3 and 5 get characters while 2 and 4 stay empty
        // until after the shuffle.
        pool_[k] = isHint(k) ? std::string() : characters_[k];
    }
    if (n <= kCellCount - 1) {
        for (int c = n + 1; c <= kCellCount; ++c) {
            std::string drawn;
            // When the limit runs out, the last draw stays even if the line contains it.
            for (int tries = 0; tries < redrawLimit; ++tries) {
                drawn = draw();
                if (!inLine(drawn)) {
                    break;
                }
            }
            pool_[c] = drawn;
        }
    }
    shufflePool(kCellCount, random);
    for (int c = 1; c <= kCellCount; ++c) {
        if (pool_[c].empty()) {
            pool_[c] = draw();
        }
    }
}

void Game590Board::shufflePool(int n, const std::function<int()>& random) {
    shuffleSlots(pool_, n, random);
}

std::string Game590Board::character(int slot) const {
    auto it = characters_.find(slot);
    return it == characters_.end() ? std::string() : it->second;
}

bool Game590Board::inLine(const std::string& text) const {
    return std::any_of(characters_.begin(), characters_.end(),
                       [&](const auto& c) { return c.second == text; });
}

int Game590Board::cellInSlot(int slot) const {
    auto it = slotCell_.find(slot);
    return it == slotCell_.end() ? 0 : it->second;
}

bool Game590Board::slotFilled(int slot) const {
    // A hint beyond the end of the line does not count as filled.
    return (isHint(slot) && characters_.count(slot)) || cellInSlot(slot) != 0;
}

std::string Game590Board::slotText(int slot) const {
    if (isHint(slot)) {
        return character(slot);
    }
    int cell = cellInSlot(slot);
    return cell ? pool_.at(cell) : std::string();
}

bool Game590Board::cellTaken(int cell) const {
    return std::any_of(slotCell_.begin(), slotCell_.end(),
                       [cell](const auto& s) { return s.second == cell; });
}

int Game590Board::freeSlot() const {
    for (int k = 1; k <= count(); ++k) {
        if (!slotFilled(k)) {
            return k;
        }
    }
    return 0;
}

bool Game590Board::complete() const {
    for (int k = 1; k <= count(); ++k) {
        if (!slotFilled(k)) {
            return false;
        }
    }
    return true;
}

bool Game590Board::right() const {
    for (int k = 1; k <= count(); ++k) {
        // Compares characters, not cells, so two cells with the same character are
        // interchangeable. An unfilled slot gives an empty text and fails.
        if (slotText(k) != characters_.at(k)) {
            return false;
        }
    }
    return true;
}

int Game590Board::place(int cell) {
    if (!pool_.count(cell) || cellTaken(cell)) {
        return 0;
    }
    // Takes the lowest open slot: with hints 1 and 2, the first cell goes to slot 3. A full line
    // gives 0 and changes nothing.
    int slot = freeSlot();
    if (slot != 0) {
        slotCell_[slot] = cell;
    }
    return slot;
}

int Game590Board::takeBack(int slot) {
    // A hint cannot be taken back and gives 0, as an open slot does.
    int cell = isHint(slot) ? 0 : cellInSlot(slot);
    slotCell_.erase(slot);
    return cell;
}

void Game590Board::addReward() {
    // Compared before adding, since signed overflow is undefined; the points stop at INT_MAX.
    points_ = points_ > INT_MAX - kWinReward ? INT_MAX : points_ + kWinReward;
}

void Game590Board::payForHelp() {
    points_ = std::max(points_ - kHelpPrice, 0);
}
