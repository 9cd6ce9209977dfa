#pragma once

#include <functional>
#include <string>
#include <vector>

// A line cut into rows that each `fits` (one row when the whole line does),
// at the last mark of a row where one lies in its second half, else before
// the character that no longer fits. A mark never begins a row.
std::vector<std::string> rowsThatFit(const std::string& line,
                                     const std::function<bool(const std::string&)>& fits);

// A punctuation mark of Chinese or Latin text.
bool isMark(char32_t c);
