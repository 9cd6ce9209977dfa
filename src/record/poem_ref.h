#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

// The places a poem is met, which are also the collections a poem of the
// record belongs to: the two readers' collections, and the three games for a
// game poem that neither collection holds.
enum class Collection { Anthology, Ancient, Quiz, Trainer, Timed };

// A poem of the learner's record: its collection and its number there
// ("D_ID", "id", or the game's 1-based poem or level number).
struct PoemRef {
    Collection collection = Collection::Anthology;
    int number = 0;

    // "anthology:12", the form the record stores.
    std::string key() const;
    static std::optional<PoemRef> fromKey(std::string_view key);
    auto operator<=>(const PoemRef&) const = default;
};

// "anthology", "ancient", "quiz", "trainer", "timed".
const char* collectionName(Collection c);
std::optional<Collection> collectionNamed(std::string_view name);
