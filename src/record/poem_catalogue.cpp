/*
 * Ties quiz, trainer and timed-game poems to poems of the record and answers lookups on the
 * result. The constructor reads titles and authors from the text store, then searches both
 * databases by title and settles a PoemRef for each titled game poem; the second step works on the
 * lists the first one fills. The two maps built there do not change afterwards, so the lookups
 * only read them, while describe and allPoems go back to the databases for collection poems.
 */
#include "record/poem_catalogue.h"

#include <algorithm>
#include <set>
#include <utility>

#include "data/game_counts.h"
#include "data/resources_db_sqlite_manager.h"
#include "data/text_helpers.h"
#include "platform/system/text_store.h"

namespace {

const char* const kAnthologyDb = "velmora_v3.db";
const char* const kAncientDb = "gushici.db";
// Bound values per statement, well below SQLite's limit.
constexpr size_t kChunk = 500;

using TitleAuthor = std::pair<std::string, std::string>;

bool isGame(Collection c) {
    return c == Collection::Quiz || c == Collection::Trainer || c == Collection::Timed;
}

// "?, ?, ..." for `n` values.
std::string placeholders(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += i ? ", ?" : "?";
    }
    return s;
}

// Runs `sql` (ending in "IN (") over `values` in chunks; each row of three columns
// (number, title, author) goes to `row`.
template <class Value, class RowFn>
void forEachIn(ResourcesDbSqliteManager& db, const char* database, const std::string& sql,
               const std::vector<Value>& values, RowFn row) {
    // An empty list returns before the database is opened, since there would be nothing to bind. A
    // database that does not open gives no rows, which callers see as nothing found.
    if (values.empty() || !db.openSqliteDatebase(database)) {
        return;
    }
    // 1,200 values run as three statements of 500, 500 and 200.
    for (size_t at = 0; at < values.size(); at += kChunk) {
        const size_t n = std::min(kChunk, values.size() - at);
        std::vector<SqlParam> params(values.begin() + long(at), values.begin() + long(at + n));
        db.forEachRow(sql + placeholders(n) + ")", params, [&](const SqlRow& r) {
            row(int(r.integer(0)), std::string(r.bytes(1)), std::string(r.bytes(2)));
        });
    }
    db.closeDataBase();
}

const std::string kAnthologyRows = "SELECT D_ID, D_TITLE, D_AUTHOR FROM t_shi WHERE ";
// The LEFT JOIN keeps a poem whose author has no row in t_author; its name column is then NULL.
const std::string kAncientRows =
    "SELECT s.id, s.d_title, a.d_name FROM t_shici s LEFT JOIN t_author a "
    "ON s.fk_author_id = a.id WHERE ";

}  // namespace

PoemCatalogue::PoemCatalogue(ResourcesDbSqliteManager& db, const stage::TextStore& texts)
    : db_(db), texts_(texts) {
    readGamePoems();
    findInCollections();
}

void PoemCatalogue::readGamePoems() {
    char key[64];
    // Glues together a text stored in numbered pieces. With n = 4 and a count of 2 for the title,
    // it reads game401_ti_4_1 and game401_ti_4_2 in that order; a count of 0 gives an empty
    // string. The `key` buffer is shared, so each lookup is done before the next key is written.
    auto joined = [&](const char* countKey, const char* pieceKey, int n) {
        std::string out;
        const int count = str2int(texts_.valueForKey(formatInto(key, countKey, n)));
        for (int j = 1; j <= count; ++j) {
            out += texts_.valueForKey(formatInto(key, pieceKey, n, j));
        }
        return out;
    };
    for (int n = 1, count = quizPoemCount(texts_); n <= count; ++n) {
        // A poem without a title is pushed too: findInCollections takes the number from the
        // position, so leaving one out would shift the poems after it.
        quiz_.push_back({joined("game401_t_%d_num", "game401_ti_%d_%d", n),
                         joined("game401_a_%d_num", "game401_au_%d_%d", n)});
    }
    for (int n = 1, count = trainerPoemCount(texts_); n <= count; ++n) {
        trainer_.push_back({texts_.valueForKey(formatInto(key, "game51_shi_%d_title", n)),
                            texts_.valueForKey(formatInto(key, "game51_shi_%d_author", n))});
    }
    for (int n = 1; n <= kLevels; ++n) {
        levels_.push_back({texts_.valueForKey(formatInto(key, "game590_s_%d_title", n)),
                           texts_.valueForKey(formatInto(key, "game590_s_%d_author", n))});
    }
}

void PoemCatalogue::findInCollections() {
    // A title used by several games is bound once.
    std::set<std::string> titleSet;
    for (const auto* game : {&quiz_, &trainer_, &levels_}) {
        for (const GamePoem& p : *game) {
            if (!p.title.empty()) {
                titleSet.insert(p.title);
            }
        }
    }
    const std::vector<std::string> titles(titleSet.begin(), titleSet.end());
    // Keyed by title and author together, because the queries match the title alone and also
    // return poems of the same title by other authors.
    std::map<TitleAuthor, PoemRef> found;
    auto keep = [&](Collection c) {
        return [&found, c](int number, std::string title, std::string author) {
            found.emplace(TitleAuthor(std::move(title), std::move(author)), PoemRef{c, number});
        };
    };
    // Anthology first: an emplace never replaces what was found before.
    forEachIn(db_, kAnthologyDb, kAnthologyRows + "D_TITLE IN (", titles,
              keep(Collection::Anthology));
    forEachIn(db_, kAncientDb, kAncientRows + "s.d_title IN (", titles, keep(Collection::Ancient));

    auto place = [&](Collection game, const std::vector<GamePoem>& poems) {
        for (size_t i = 0; i < poems.size(); ++i) {
            const GamePoem& p = poems[i];
            const int n = int(i) + 1;
            if (p.title.empty()) {
                continue;
            }
            // Either finds the collection's poem or registers this game poem as the record's own.
            // If neither collection holds quiz 7, it becomes quiz:7, and a trainer poem 12 with
            // the same title and author then resolves to quiz:7 as well.
            auto [it, isNew] = found.emplace(TitleAuthor(p.title, p.author), PoemRef{game, n});
            (void)isNew;
            recordPoemOf_[PoemRef{game, n}] = it->second;
            // The first game poem creates the entry; later ones of the same title and author reach
            // it again and add their own number.
            Entry& e = gameEntries_[it->second];
            e.poem = it->second;
            e.title = p.title;
            e.author = p.author;
            int& slot = game == Collection::Quiz      ? e.quiz
                        : game == Collection::Trainer ? e.trainer
                                                      : e.level;
            // Numbers start at 1, so 0 means unset. If levels 3 and 9 share a poem, the entry
            // keeps 3, while recordPoemOf_ still maps both levels.
            if (slot == 0) {
                slot = n;
            }
        }
    };
    // This order decides which game names a poem that neither collection holds, so changing it
    // would change the references.
    place(Collection::Quiz, quiz_);
    place(Collection::Trainer, trainer_);
    place(Collection::Timed, levels_);
}

PoemRef PoemCatalogue::quizPoem(int n) const {
    // An untitled poem or a number out of range is not in the map and gets a plain reference to
    // itself, for which gameEntry finds nothing.
    auto it = recordPoemOf_.find(PoemRef{Collection::Quiz, n});
    return it == recordPoemOf_.end() ? PoemRef{Collection::Quiz, n} : it->second;
}

PoemRef PoemCatalogue::trainerPoem(int n) const {
    auto it = recordPoemOf_.find(PoemRef{Collection::Trainer, n});
    return it == recordPoemOf_.end() ? PoemRef{Collection::Trainer, n} : it->second;
}

PoemRef PoemCatalogue::levelPoem(int n) const {
    auto it = recordPoemOf_.find(PoemRef{Collection::Timed, n});
    return it == recordPoemOf_.end() ? PoemRef{Collection::Timed, n} : it->second;
}

// Null when no game poem resolves to `poem`. The pointer leads into gameEntries_ and holds as long
// as the catalogue does.
const PoemCatalogue::Entry* PoemCatalogue::gameEntry(const PoemRef& poem) const {
    auto it = gameEntries_.find(poem);
    return it == gameEntries_.end() ? nullptr : &it->second;
}

// Gathers the numbers by collection so that each database is opened at most once, then walks
// `poems` again to restore the caller's order. A reference given twice is returned twice.
std::vector<PoemCatalogue::Entry> PoemCatalogue::describe(const std::vector<PoemRef>& poems) {
    std::vector<int64_t> anthology, ancient;
    for (const PoemRef& p : poems) {
        if (p.collection == Collection::Anthology) {
            anthology.push_back(p.number);
        } else if (p.collection == Collection::Ancient) {
            ancient.push_back(p.number);
        }
    }
    std::map<PoemRef, Entry> held;
    auto keep = [&](Collection c) {
        return [&held, c](int number, std::string title, std::string author) {
            Entry& e = held[PoemRef{c, number}];
            e.poem = PoemRef{c, number};
            e.title = std::move(title);
            e.author = std::move(author);
        };
    };
    forEachIn(db_, kAnthologyDb, kAnthologyRows + "D_ID IN (", anthology,
              keep(Collection::Anthology));
    forEachIn(db_, kAncientDb, kAncientRows + "s.id IN (", ancient, keep(Collection::Ancient));

    std::vector<Entry> out;
    out.reserve(poems.size());
    for (const PoemRef& p : poems) {
        const Entry* game = gameEntry(p);
        // A game reference is answered from memory alone. If quiz 7 resolved to anthology:31, the
        // reference quiz:7 has no entry and is left out; the poem is found under anthology:31.
        if (isGame(p.collection)) {
            if (game) {
                out.push_back(*game);
            }
            continue;
        }
        auto it = held.find(p);
        if (it == held.end()) {
            continue;
        }
        // Title and author come from the database row; the games add only their numbers.
        Entry e = it->second;
        if (game) {
            e.quiz = game->quiz;
            e.trainer = game->trainer;
            e.level = game->level;
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<PoemRef> PoemCatalogue::allPoems() {
    std::vector<PoemRef> out;
    // A database that does not open adds nothing, and the rest is still listed.
    auto numbers = [&](const char* database, const char* sql, Collection c) {
        if (!db_.openSqliteDatebase(database)) {
            return;
        }
        db_.forEachRow(sql, {}, [&](const SqlRow& r) { out.push_back({c, int(r.integer(0))}); });
        db_.closeDataBase();
    };
    numbers(kAnthologyDb, "SELECT D_ID FROM t_shi ORDER BY D_ID", Collection::Anthology);
    numbers(kAncientDb, "SELECT id FROM t_shici ORDER BY id", Collection::Ancient);
    for (const auto& [poem, entry] : gameEntries_) {
        // Entries under a collection's reference are skipped, as the queries above cover the
        // collections' poems.
        if (isGame(poem.collection)) {
            out.push_back(poem);
        }
    }
    return out;
}
