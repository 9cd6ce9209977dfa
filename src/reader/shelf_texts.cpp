/*
 * Builds the textbook shelf in memory and answers questions about it. One manager reads two
 * database files in turn, so the anthology's poem numbers are gathered in a set before the second
 * file is opened. The other functions work on the finished shelf and need no database.
 */
#include "reader/shelf_texts.h"

#include <algorithm>

#include "data/resources_db_sqlite_manager.h"

namespace {

const char* const kAnthologyDb = "velmora_v3.db";
const char* const kAncientDb = "gushici.db";

// A file that does not open gives an empty set, and readShelf then takes none of its poems as
// held.
std::set<int> poemNumbers(ResourcesDbSqliteManager& db, const char* file, const char* sql) {
    std::set<int> numbers;
    if (db.openSqliteDatebase(file)) {
        db.forEachRow(sql, {}, [&](const SqlRow& row) { numbers.insert(int(row.integer(0))); });
        db.closeDataBase();
    }
    return numbers;
}

// None for an unknown name, for a collection other than these two, or for a number below 1.
std::optional<PoemRef> refOf(std::string_view collection, int64_t number) {
    std::optional<Collection> c = collectionNamed(collection);
    if (!c || (*c != Collection::Anthology && *c != Collection::Ancient) || number <= 0) {
        return std::nullopt;
    }
    return PoemRef{*c, int(number)};
}

}  // namespace

std::vector<ShelfVolume> readShelf(ResourcesDbSqliteManager& db) {
    // A text whose poem is gone (a copied database older than the shelf) would open an empty
    // reader.
    const std::set<int> anthology = poemNumbers(db, kAnthologyDb, "SELECT D_ID FROM t_shi");
    std::vector<ShelfVolume> volumes;
    if (!db.openSqliteDatebase(kAncientDb)) {
        return volumes;
    }
    std::set<int> ancientIds;
    db.forEachRow("SELECT id FROM t_shici", {},
                  [&](const SqlRow& row) { ancientIds.insert(int(row.integer(0))); });
    auto held = [&](const PoemRef& p) {
        // Two cases are enough, since refOf lets only these two collections through.
        return (p.collection == Collection::Anthology ? anthology : ancientIds).count(p.number) > 0;
    };
    // The order by volume puts a volume's rows next to each other, which the comparison with the
    // last volume below relies on.
    db.forEachRow(
        "SELECT d_volume, d_volume_name, d_unit, d_title, d_author, d_collection, d_poem_id, "
        "d_also_collection, d_also_id FROM t_shelf ORDER BY d_volume, d_position",
        {}, [&](const SqlRow& row) {
            std::optional<PoemRef> poem = refOf(row.bytes(5), row.integer(6));
            if (!poem || !held(*poem)) {
                // Leaves before a volume is added, so a volume with no held text does not appear.
                return;
            }
            const int number = int(row.integer(0));
            // Rows of volumes 1, 1, 2 give two volumes, with two texts and one.
            if (volumes.empty() || volumes.back().number != number) {
                volumes.push_back({number, std::string(row.bytes(1)), {}});
            }
            std::optional<PoemRef> twin = refOf(row.bytes(7), row.integer(8));
            if (twin && !held(*twin)) {
                // A missing twin costs only the twin; the text stays.
                twin.reset();
            }
            volumes.back().texts.push_back({std::string(row.bytes(2)), std::string(row.bytes(3)),
                                            std::string(row.bytes(4)), *poem, twin});
        });
    db.closeDataBase();
    return volumes;
}

bool isLearned(const ShelfText& text, const std::set<PoemRef>& learned) {
    return learned.count(text.poem) > 0 || (text.twin && learned.count(*text.twin) > 0);
}

std::set<int> poemsOfVolume(const std::vector<ShelfVolume>& shelf, int number,
                            Collection collection) {
    std::set<int> poems;
    for (const ShelfVolume& volume : shelf) {
        if (volume.number != number) {
            continue;
        }
        for (const ShelfText& text : volume.texts) {
            // A text with anthology poem 12 and ancient twin 40 gives 12 or 40, by the collection
            // asked for.
            for (const std::optional<PoemRef>& p : {std::optional<PoemRef>(text.poem), text.twin}) {
                if (p && p->collection == collection) {
                    poems.insert(p->number);
                }
            }
        }
    }
    return poems;
}

// Counts texts, so one learned both as poem and as twin counts once.
int learnedCount(const ShelfVolume& volume, const std::set<PoemRef>& learned) {
    return int(std::count_if(volume.texts.begin(), volume.texts.end(),
                             [&](const ShelfText& t) { return isLearned(t, learned); }));
}
