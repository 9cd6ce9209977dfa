#pragma once

#include <functional>
#include <map>
#include <string>

// One timed level's board as data: the line to complete, its two hint
// positions, the grid's 25 candidates, which cell fills which slot, and the
// player's points. Slots (1 … the line's length) and cells (1 … 25) count
// from 1, as the screen's tags do; the screen draws what this holds.
class Game590Board {
  public:
    static constexpr int kCellCount = 25;
    static constexpr int kHelpPrice = 50;
    static constexpr int kWinReward = 10;

    // The line whose characters (three bytes of UTF-8 each) are to be found.
    void setLine(const std::string& line);
    // The hint positions of a level: by its number mod 10, the ten ways to choose 2 of 5.
    void setHintsOfLevel(int level);
    // The grid: the line's characters that are not hints, then characters of
    // `draw()` (up to `redrawLimit` tries for one that is not in the line),
    // shuffled by `random`; an empty cell then takes any `draw()`.
    void fillPool(const std::function<std::string()>& draw, int redrawLimit,
                  const std::function<int()>& random);
    // Cells 1 … n: for each, one draw j = random() mod n + 1 and a swap with cell j.
    void shufflePool(int n, const std::function<int()>& random);

    const std::string& line() const { return line_; }
    int count() const { return int(characters_.size()); }
    // The line's character at a slot; empty outside the line.
    std::string character(int slot) const;
    bool inLine(const std::string& character) const;
    int firstHint() const { return hint1_; }
    int secondHint() const { return hint2_; }
    bool isHint(int slot) const { return slot == hint1_ || slot == hint2_; }
    const std::map<int, std::string>& pool() const { return pool_; }

    // What a slot shows: its hint, the character placed in it, or nothing.
    std::string slotText(int slot) const;
    bool slotFilled(int slot) const;
    // The cell whose character fills a slot; 0 for a hint or an empty slot.
    int cellInSlot(int slot) const;
    // True while the cell's character stands in a slot.
    bool cellTaken(int cell) const;
    // The first empty slot that is not a hint; 0 when none is left.
    int freeSlot() const;
    // Every slot filled / every slot holding the line's own character.
    bool complete() const;
    bool right() const;

    // Moves the cell's character to the first free slot: the slot, or 0 when
    // the cell is taken or no slot is free.
    int place(int cell);
    // Moves a placed character back to its cell: the cell, or 0 when the slot is a hint or empty.
    int takeBack(int slot);

    int points() const { return points_; }
    void setPoints(int points) { points_ = points; }
    // Points stay within 0 … INT_MAX: a full purse gains nothing more.
    void addReward();
    void payForHelp();

  private:
    std::string line_;
    std::map<int, std::string> characters_;
    int hint1_ = 1, hint2_ = 2;
    std::map<int, std::string> pool_;
    std::map<int, int> slotCell_;
    int points_ = 500;
};
