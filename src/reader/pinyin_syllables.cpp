/*
 * Cuts a pinyin line into pieces numbered from 1, clearing "||" only after the split so that its
 * place still counts.
 */
#include "reader/pinyin_syllables.h"

#include <vector>

#include "data/text_helpers.h"

std::map<int, std::string> splitSyllables(const std::string& text) {
    std::vector<std::string> parts;
    split(text, " ", parts);
    std::map<int, std::string> pieces;
    for (size_t k = 0; k < parts.size(); ++k) {
        string_replace(parts[k], "||", "");
        // "a || b" gives 1: "a", 2: "", 3: "b".
        pieces[int(k) + 1] = parts[k];
    }
    return pieces;
}
