#pragma once

#include <string>
#include <vector>

#include "record/poem_ref.h"

class ResourcesDbSqliteManager;

// Whether a reader shows the pinyin over its poem, and what it shows. The
// learner's choice is kept in the settings, apart for the texts of grades 1
// to 3 opened from the textbook shelf (on until turned off) and for every
// other reading (off until turned on).
namespace reader_pinyin {

constexpr const char* kKey = "reader_pinyin";
constexpr const char* kYoungPupilsKey = "reader_pinyin_young";

// The shelf opens the reader of `poem` next; `young`: a text of grades 1 to 3.
void openFromShelf(const PoemRef& poem, bool young);
// Whether the reader of `poem` starts with its pinyin shown.
bool isOn(const PoemRef& poem);
// The learner turned it on or off in the reader of `poem`.
void setOn(const PoemRef& poem, bool on);

// The syllables of each line of `poem` as its reader shows them (the
// trainer's spelling, "||" over a mark), read through `db`; empty when the
// collection has none for it.
std::vector<std::string> lineSyllables(ResourcesDbSqliteManager& db, const PoemRef& poem);

}  // namespace reader_pinyin
