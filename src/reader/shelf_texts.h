#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "record/poem_ref.h"

class ResourcesDbSqliteManager;

// One recitation text of a textbook volume, and the collection's poem it opens.
struct ShelfText {
    std::string unit, title, author;
    PoemRef poem;
    // The same text in the other collection, which the record may hold instead.
    std::optional<PoemRef> twin;
    // The quiz and the trainer poem of the text; 0 for none (readShelf leaves them 0).
    int quiz = 0, trainer = 0;
};

// A volume of the textbooks (1 一年级上 … 18 九年级下) with its texts in textbook order.
struct ShelfVolume {
    int number = 0;
    std::string name;
    std::vector<ShelfText> texts;

    // Grades 1 to 3: the pupils who read by pinyin.
    bool forYoungPupils() const { return number >= 1 && number <= 6; }
};

// The shelf of the content databases through `db`: the volumes that hold a
// text, in order, each text one whose poem its collection holds. Empty when
// the databases have no shelf.
std::vector<ShelfVolume> readShelf(ResourcesDbSqliteManager& db);

// The shelf text is learned when the record has its poem or its twin learned.
bool isLearned(const ShelfText& text, const std::set<PoemRef>& learned);

// The poems of `collection` that volume `number` of `shelf` holds, twins included.
std::set<int> poemsOfVolume(const std::vector<ShelfVolume>& shelf, int number,
                            Collection collection);
int learnedCount(const ShelfVolume& volume, const std::set<PoemRef>& learned);
