/*
 * Cuts a row's text into 1-based pieces and looks up, in a fixed table, how far across the row
 * each piece stands. Pieces and positions share one numbering, so piece k of a row with n pieces
 * belongs at widthPercent(row, n, k).
 */
#include "recite/poem_rows.h"

#include <vector>

#include "data/text_helpers.h"
#include "reader/pinyin_syllables.h"

namespace poem_rows {

namespace {

struct Placement {
    // When true, the row field is ignored and the entry serves rows 3 to 6 alike.
    bool line;  // rows 3 to 6, else the row itself
    int row;
    int count;
    std::vector<float> xs;
};

// In the line rows the mark sits only 7 % after the last character.
const std::vector<Placement>& placements() {
    static const std::vector<Placement> table = {
        {false, 1, 1, {51.5f}},
        {false, 1, 2, {46.5f, 56.5f}},
        {false, 1, 3, {41.5f, 51.5f, 61.5f}},
        {false, 1, 4, {36.5f, 46.5f, 56.5f, 66.5f}},
        {false, 1, 5, {31.5f, 41.5f, 51.5f, 61.5f, 71.5f}},
        {false, 1, 6, {26.5f, 36.5f, 46.5f, 56.5f, 66.5f, 76.5f}},
        {false, 1, 7, {21.5f, 31.5f, 41.5f, 51.5f, 61.5f, 71.5f, 81.5f}},
        {false, 1, 8, {16.5f, 26.5f, 36.5f, 46.5f, 56.5f, 66.5f, 76.5f, 86.5f}},
        {false, 1, 9, {15.5f, 24.5f, 33.5f, 42.5f, 51.5f, 60.5f, 69.5f, 78.5f, 87.5f}},
        {false, 1, 10, {11, 20, 29, 38, 47, 56, 65, 74, 83, 91}},
        {false, 2, 2, {46.5f, 56.5f}},
        {false, 2, 3, {41.5f, 51.5f, 61.5f}},
        {true, 0, 6, {21.5f, 36.5f, 51.5f, 66.5f, 81.5f, 88.5f}},
        {true, 0, 7, {16.5f, 30.5f, 44.5f, 58.5f, 72.5f, 86.5f, 93.5f}},
        {true, 0, 8, {15.5f, 27.5f, 39.5f, 51.5f, 63.5f, 75.5f, 87.5f, 94.5f}},
    };
    return table;
}

}  // namespace

float widthPercent(int row, int count, int index) {
    bool line = row >= 3 && row <= 6;
    for (const Placement& p : placements()) {
        bool rowMatches = p.line ? line : p.row == row;
        if (rowMatches && p.count == count) {
            // The table is 0-based and index is not: in a line of 6 items, index 6 reads xs[5] and
            // gives 88.5, while index 7 gives 0.
            return index >= 1 && index <= count ? p.xs[size_t(index - 1)] : 0;
        }
    }
    return 0;
}

std::map<int, std::string> characters(std::string text) {
    string_replace(text, " ", "");
    std::map<int, std::string> pieces;
    // Bytes are counted here, so 18 bytes give 6 pieces and 20 bytes still 6. The cut falls
    // between characters only while each takes three bytes, as common Chinese characters and
    // full-width marks do in UTF-8.
    size_t count = text.size() / 3;
    for (size_t k = 1; k <= count; ++k) {
        pieces[int(k)] = text.substr(3 * (k - 1), 3);
    }
    return pieces;
}

std::map<int, std::string> syllables(const std::string& text) {
    return splitSyllables(text);
}

}  // namespace poem_rows
