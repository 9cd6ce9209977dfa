#pragma once

#include <map>
#include <string>

// How the recitation screen cuts a poem's row into characters and syllables
// and where it places them across the row.
namespace poem_rows {

// Rows 1 to 6: title, author, lines 1 to 4.
constexpr int kTitleRow = 1;
constexpr int kAuthorRow = 2;

// Horizontal position in % of item `index` (1-based) in row `row` holding
// `count` items; 0 for any index or (row, count) the layout has no place for.
float widthPercent(int row, int count, int index);

// The row's characters, 1-based: spaces dropped, then cut into three-byte
// pieces (a trailing part shorter than three bytes is dropped). Marks count.
std::map<int, std::string> characters(std::string text);

// The row's syllables, 1-based: split at every space, empty pieces kept,
// with each "||" removed, so "||" stands for the empty syllable over a mark.
std::map<int, std::string> syllables(const std::string& text);

}  // namespace poem_rows
