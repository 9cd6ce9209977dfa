/*
 * Looks up one clip's row in a tab-separated text, turns it into a list of start times, and finds
 * which line a given second falls in. A missing file, an unlisted clip and a malformed row all end
 * in an empty vector, for which lineAt gives -1, so callers need no separate error path.
 */
#include "reader/line_times.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/platform.h"
#include "platform/system/file_utils.h"

using namespace stage;

namespace {

const char* const kLinesFile = "clip_lines.txt";

bool parseStarts(const std::string& numbers, std::vector<float>& starts) {
    std::istringstream in(numbers);
    std::string word;
    while (in >> word) {
        size_t used = 0;
        float s = 0;
        try {
            s = std::stof(word, &used);
        } catch (const std::exception&) {
            return false;
        }
        // stof reads "1.5x" as 1.5 with `used` at 3, so the length check turns such a word down.
        // Equal neighbours pass but a drop does not, because lineAt's binary search needs
        // ascending starts.
        if (used != word.size() || !std::isfinite(s) || s < 0 ||
            (!starts.empty() && s < starts.back())) {
            return false;
        }
        starts.push_back(s);
    }
    return true;
}

}  // namespace

std::vector<float> lineStartsIn(const std::string& fileText, const std::string& clip) {
    std::istringstream in(fileText);
    std::string row;
    // The tab in the key keeps clip "a1" from matching the row of "a10".
    const std::string key = clip + "\t";
    while (std::getline(in, row)) {
        if (row.compare(0, key.size(), key) != 0) {
            continue;
        }
        std::vector<float> starts;
        return parseStarts(row.substr(key.size()), starts) ? starts : std::vector<float>{};
    }
    return {};
}

std::vector<float> recitedLineStarts(const std::string& clip) {
    std::string path = Platform::get().files().fullPathForFilename(kLinesFile);
    std::optional<std::string> text = path.empty() ? std::nullopt : FileUtils::readFile(path);
    return text ? lineStartsIn(*text, clip) : std::vector<float>{};
}

int lineAt(const std::vector<float>& starts, float seconds) {
    if (seconds < 0) {
        return -1;
    }
    // With starts 0, 2, 2, 5 and `seconds` 2, the search stops at the 5, index 3, and the result
    // is 2.
    auto after = std::upper_bound(starts.begin(), starts.end(), seconds);
    return int(after - starts.begin()) - 1;
}
