/*
 * Decides which stored setting governs the pinyin of a poem and fetches its syllables.
 * openFromShelf() sets the one poem treated as a young pupils' text, and isOn() and setOn() both
 * choose their key by it, so that reading and writing agree.
 */
#include "reader/reader_pinyin.h"

#include <optional>

#include "data/resources_db_sqlite_manager.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "reader/poem_area.h"

namespace reader_pinyin {

namespace {

// The poem the shelf opened for young pupils; it keeps that choice while its reader shows it.
std::optional<PoemRef> youngPupilsPoem;

const char* keyFor(const PoemRef& poem) {
    // An empty optional equals no poem, so without a shelf choice the general key is used.
    return youngPupilsPoem == poem ? kYoungPupilsKey : kKey;
}

}  // namespace

void openFromShelf(const PoemRef& poem, bool young) {
    youngPupilsPoem = young ? std::optional<PoemRef>(poem) : std::nullopt;
}

bool isOn(const PoemRef& poem) {
    const char* key = keyFor(poem);
    // This compares pointers, not text, which works because keyFor() returns one of the two
    // constants itself.
    const int fallback = key == kYoungPupilsKey ? 1 : 0;
    return stage::Platform::get().settings().getIntegerInRange(key, fallback, 0, 1) == 1;
}

void setOn(const PoemRef& poem, bool on) {
    stage::Platform::get().settings().setIntegerForKey(keyFor(poem), on ? 1 : 0);
}

std::vector<std::string> lineSyllables(ResourcesDbSqliteManager& db, const PoemRef& poem) {
    // Each collection has its own database; any other collection gets null, skips the query and
    // yields an empty list.
    const char* file = poem.collection == Collection::Anthology ? "velmora_v3.db"
                       : poem.collection == Collection::Ancient ? "gushici.db"
                                                                : nullptr;
    std::string stored;
    if (file && db.openSqliteDatebase(file)) {
        // The text is copied out of the row, so it remains usable after the database is closed.
        db.forEachRow("SELECT d_pinyin FROM t_pinyin WHERE id = ?", {int64_t(poem.number)},
                      [&](const SqlRow& row) { stored = std::string(row.bytes(0)); });
        db.closeDataBase();
    }
    if (stored.empty()) {
        return {};
    }
    return PoemArea::linesOf(stored, "#");
}

}  // namespace reader_pinyin
