/*
 * Assembles poem texts from numbered keys in the text store: a count is read first, then that many
 * pieces are looked up from 1 upwards and appended in order. Nothing is cached, so each call reads
 * the store again.
 */
#include "quiz/quiz_poem.h"

#include <algorithm>

#include "data/text_helpers.h"
#include "platform/system/text_store.h"

namespace quiz_poem {

namespace {

int count(const stage::TextStore& texts, const char* format, int poem) {
    char key[64];
    // Clamping at 0 makes the loops over the pieces run not at all for a negative count.
    return std::max(0, str2int(texts.valueForKey(formatInto(key, format, poem))));
}

std::string joined(const stage::TextStore& texts, const char* countFormat, const char* pieceFormat,
                   int poem) {
    char key[64];
    std::string out;
    for (int j = 1, n = count(texts, countFormat, poem); j <= n; ++j) {
        out += texts.valueForKey(formatInto(key, pieceFormat, poem, j));
    }
    return out;
}

}  // namespace

int lineLength(const stage::TextStore& texts, int poem) {
    return count(texts, "game401_c_%d_num", poem);
}

std::string piece(const stage::TextStore& texts, int lineNo, int poem, int position) {
    char key[64];
    return texts.valueForKey(formatInto(key, "game401_c%d_%d_%d", lineNo, poem, position));
}

std::string line(const stage::TextStore& texts, int lineNo, int poem) {
    std::string out;
    // One count serves all four lines of a poem, whereas title and author each have their own.
    for (int c = 1, n = lineLength(texts, poem); c <= n; ++c) {
        out += piece(texts, lineNo, poem, c);
    }
    return out;
}

std::string title(const stage::TextStore& texts, int poem) {
    return joined(texts, "game401_t_%d_num", "game401_ti_%d_%d", poem);
}

std::string author(const stage::TextStore& texts, int poem) {
    return joined(texts, "game401_a_%d_num", "game401_au_%d_%d", poem);
}

int nextPoem(int poem, int count) {
    // With 10 poems, 4 leads to 5 and 10 to 1; a number above the count also leads to 1.
    return poem < count ? poem + 1 : 1;
}

int prevPoem(int poem, int count) {
    // With 10 poems, 4 leads to 3 and 1 to 10.
    return poem >= 2 ? poem - 1 : count;
}

}  // namespace quiz_poem
