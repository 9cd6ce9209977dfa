#pragma once

// Where the quiz puts its cells and loose characters for a line length N:
// four rows of N cells above, the same grid of loose characters below.
// Positions are in percent of the window.
class QuizGrid {
  public:
    static constexpr int kRows = 4;

    explicit QuizGrid(int perLine);

    int perLine() const { return perLine_; }
    int cellCount() const { return kRows * perLine_; }
    // Cell k (1-based, row by row) lies at line ceil(k / N), position k - (line - 1) N.
    int lineOf(int k) const;
    int positionOf(int k) const;

    // Column 1..N. Five and seven characters have their own tables; any other
    // length spreads its columns evenly from 10 % to 90 % (one column: the middle).
    float columnX(int position) const;
    float cellRowY(int line) const;
    float looseRowY(int line) const;
    float cellX(int k) const { return columnX(positionOf(k)); }
    float cellY(int k) const { return cellRowY(lineOf(k)); }
    float looseY(int k) const { return looseRowY(lineOf(k)); }

    // Cell picture scale factor and loose character font size: 0.6 / 60 for
    // five, 0.52 / 50 for seven; other lengths shrink with the column spacing
    // so neighbours never overlap, never growing past the five-character size.
    float cellScale() const;
    float fontSize() const;

  private:
    int perLine_;
};
