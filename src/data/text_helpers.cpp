/*
 * Converts between numbers and text, replaces and splits text byte by byte, and reads the wall
 * clock cut down to whole seconds.
 */
#include "data/text_helpers.h"

#include <cmath>
#include <sstream>

#include "platform/base/wall_clock.h"

std::string int2str(const int& value) {
    return std::to_string(value);
}

std::string changeIntToString(int value) {
    return int2str(value);
}

int str2int(const std::string& text) {
    std::istringstream in(text);
    // A global locale with digit grouping could read "1,234" as 1234; the classic one stops at the
    // comma and gives 1.
    in.imbue(std::locale::classic());
    int value = 0;
    in >> value;  // on failure the stream stores 0, or the limit it overflowed
    return value;
}

void string_replace(std::string& text, const std::string& find, const std::string& replacement) {
    if (find.empty()) {
        return;
    }
    size_t pos = 0;
    while ((pos = text.find(find, pos)) != std::string::npos) {
        text.replace(pos, find.size(), replacement);
        // Skipping the inserted text lets the loop end even when it contains `find`: "a" to "aa"
        // turns "aba" into "aabaa".
        pos += replacement.size();
    }
}

void split(const std::string& text, const std::string& separators, std::vector<std::string>& out) {
    size_t start = 0;
    size_t p;
    while ((p = text.find_first_of(separators, start)) != std::string::npos) {
        out.push_back(text.substr(start, p - start));
        start = p + 1;
    }
    // An empty text still yields one empty piece.
    out.push_back(text.substr(start));
}

double DateUtils::getMillSecond() {
    return std::floor(stage::wallClockSeconds());
}
