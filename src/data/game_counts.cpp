/*
 * Reads the two poem counts from the text store, never returning less than a game's own number.
 */
#include "data/game_counts.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/system/text_store.h"

namespace {

// Far above any shelf: a count beyond it is damage, not content.
constexpr int kMostPoems = 2000;

int countOf(const stage::TextStore& texts, const char* key, int own) {
    const std::string value = texts.valueForKey(key);
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole value must be a number: "52x" stops early and gives `own`, as does empty text.
    if (error != std::errc() || end != value.data() + value.size() || n > kMostPoems) {
        return own;
    }
    // With own = 40, 38 gives 40 and 52 gives 52.
    return std::max(n, own);
}

}  // namespace

int quizPoemCount(const stage::TextStore& texts) {
    return countOf(texts, "game401_count", kQuizOwnPoems);
}

int trainerPoemCount(const stage::TextStore& texts) {
    return countOf(texts, "game51_count", kTrainerOwnPoems);
}
