/*
 * Converts poem references to text keys and back. Both directions rest on collectionName, so a
 * name is spelled in one place, and changing one would make keys already stored unreadable.
 */
#include "record/poem_ref.h"

#include <charconv>

namespace {

// The list collectionNamed searches: a collection missing here could be written into a key but not
// read back.
constexpr Collection kAll[] = {Collection::Anthology, Collection::Ancient, Collection::Quiz,
                               Collection::Trainer, Collection::Timed};

}  // namespace

const char* collectionName(Collection c) {
    switch (c) {
        case Collection::Anthology:
            return "anthology";
        case Collection::Ancient:
            return "ancient";
        case Collection::Quiz:
            return "quiz";
        case Collection::Trainer:
            return "trainer";
        case Collection::Timed:
            return "timed";
    }
    return "";
}

std::optional<Collection> collectionNamed(std::string_view name) {
    for (Collection c : kAll) {
        if (name == collectionName(c)) {
            return c;
        }
    }
    return std::nullopt;
}

std::string PoemRef::key() const {
    return std::string(collectionName(collection)) + ":" + std::to_string(number);
}

std::optional<PoemRef> PoemRef::fromKey(std::string_view key) {
    const auto colon = key.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    auto collection = collectionNamed(key.substr(0, colon));
    const std::string_view digits = key.substr(colon + 1);
    int number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole rest after the first colon must be a number that fits an int, so "quiz:",
    // "quiz:7x" and "quiz:99999999999" all give nothing.
    if (!collection || ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return PoemRef{*collection, number};
}
