/*
 * Cuts a line greedily: each pass takes the longest beginning that fits, shortens it to a mark if
 * it can, and goes on with the rest.
 */
#include "reader/rows_that_fit.h"

#include "platform/base/utf8.h"

using stage::utf8::decode;
using stage::utf8::encode;

bool isMark(char32_t c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x2010 && c <= 0x206F) ||
           (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) ||
           (c >= 0xFF1A && c <= 0xFF20);
}

std::vector<std::string> rowsThatFit(const std::string& line,
                                     const std::function<bool(const std::string&)>& fits) {
    std::vector<std::string> rows;
    std::u32string rest = decode(line);
    while (!rest.empty()) {
        // At least one character is taken even if it does not fit, so the loop ends.
        size_t take = 1;
        while (take < rest.size() &&
               (isMark(rest[take]) || fits(encode(rest.substr(0, take + 1))))) {
            ++take;
        }
        if (take < rest.size()) {
            // With 10 characters taken, a mark from the 10th back to the 6th ends the row.
            for (size_t k = take; k > take / 2; --k) {
                if (isMark(rest[k - 1])) {
                    take = k;
                    break;
                }
            }
        }
        rows.push_back(encode(rest.substr(0, take)));
        rest.erase(0, take);
    }
    if (rows.empty()) {
        // An empty line still gives one empty row.
        rows.push_back("");
    }
    return rows;
}
