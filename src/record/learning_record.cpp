#include "record/learning_record.h"

#include <sqlite3.h>

namespace {

const char* const kPoemColumns =
    "key, favourite, heard, solved, recited, won, learned, learned_in, repetitions, ease, "
    "interval, due_day, last_day";

int intColumn(sqlite3_stmt* s, int i) {
    return sqlite3_column_int(s, i);
}

std::string textColumn(sqlite3_stmt* s, int i) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string(t, size_t(sqlite3_column_bytes(s, i))) : std::string();
}

void bindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Columns in the order of kPoemColumns.
PoemProgress progressFrom(sqlite3_stmt* s, const PoemRef& poem) {
    PoemProgress p;
    p.poem = poem;
    p.favourite = intColumn(s, 1) != 0;
    p.heard = intColumn(s, 2) != 0;
    p.solved = intColumn(s, 3) != 0;
    p.recited = intColumn(s, 4) != 0;
    p.won = intColumn(s, 5) != 0;
    p.schedule.learned = intColumn(s, 6) != 0;
    p.learnedIn = collectionNamed(textColumn(s, 7)).value_or(poem.collection);
    p.schedule.repetitions = intColumn(s, 8);
    p.schedule.ease = sqlite3_column_double(s, 9);
    p.schedule.interval = intColumn(s, 10);
    p.schedule.dueDay = intColumn(s, 11);
    p.schedule.lastDay = intColumn(s, 12);
    return p;
}

// The integer a one-value statement gives ("PRAGMA user_version"); `fallback`
// when it gives none.
int singleInt(sqlite3* db, const char* sql, int fallback) {
    sqlite3_stmt* s = nullptr;
    int value = fallback;
    if (db && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        value = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    return value;
}

// Resets a cached statement when it goes out of scope.
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

}  // namespace

LearningRecord::~LearningRecord() {
    close();
}

void LearningRecord::close() {
    for (sqlite3_stmt* s : statements_) {
        sqlite3_finalize(s);
    }
    statements_.clear();
    readPoem_ = writePoem_ = addEvent_ = nullptr;
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

bool LearningRecord::exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3_stmt* LearningRecord::prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (!db_ ||
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    statements_.push_back(s);
    return s;
}

bool LearningRecord::prepareStatements() {
    readPoem_ = prepare(
        "SELECT key, favourite, heard, solved, recited, won, learned, learned_in, repetitions, "
        "ease, interval, due_day, last_day FROM poems WHERE key = ?");
    writePoem_ = prepare(
        "INSERT OR REPLACE INTO poems(key, favourite, heard, solved, recited, won, learned, "
        "learned_in, repetitions, ease, interval, due_day, last_day) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    addEvent_ = prepare("INSERT INTO events(poem, place, kind, detail, day) VALUES(?, ?, ?, ?, ?)");
    return readPoem_ && writePoem_ && addEvent_;
}

bool LearningRecord::begin() {
    if (exec("BEGIN IMMEDIATE")) {
        return true;
    }
    lastWhy_ = whyLastFailed();
    return false;
}

bool LearningRecord::commitOrRollBack(bool ok) {
    if (ok && exec("COMMIT")) {
        return true;
    }
    lastWhy_ = whyLastFailed();
    exec("ROLLBACK");
    return false;
}

bool LearningRecord::writeProgress(const PoemProgress& p) {
    Reset r{writePoem_};
    bindText(writePoem_, 1, p.poem.key());
    sqlite3_bind_int(writePoem_, 2, p.favourite);
    sqlite3_bind_int(writePoem_, 3, p.heard);
    sqlite3_bind_int(writePoem_, 4, p.solved);
    sqlite3_bind_int(writePoem_, 5, p.recited);
    sqlite3_bind_int(writePoem_, 6, p.won);
    sqlite3_bind_int(writePoem_, 7, p.schedule.learned);
    bindText(writePoem_, 8, p.schedule.learned ? collectionName(p.learnedIn) : "");
    sqlite3_bind_int(writePoem_, 9, p.schedule.repetitions);
    sqlite3_bind_double(writePoem_, 10, p.schedule.ease);
    sqlite3_bind_int(writePoem_, 11, p.schedule.interval);
    sqlite3_bind_int(writePoem_, 12, p.schedule.dueDay);
    sqlite3_bind_int(writePoem_, 13, p.schedule.lastDay);
    return sqlite3_step(writePoem_) == SQLITE_DONE;
}

PoemProgress LearningRecord::progressOrNew(const PoemRef& poem) {
    if (auto p = progress(poem)) {
        return *p;
    }
    PoemProgress fresh;
    fresh.poem = poem;
    return fresh;
}

std::optional<PoemProgress> LearningRecord::progress(const PoemRef& poem) {
    if (!readPoem_) {
        return std::nullopt;
    }
    Reset r{readPoem_};
    bindText(readPoem_, 1, poem.key());
    if (sqlite3_step(readPoem_) != SQLITE_ROW) {
        return std::nullopt;
    }
    return progressFrom(readPoem_, poem);
}

bool LearningRecord::record(const PoemRef& poem, Collection place, EventKind kind, int detail,
                            int day) {
    if (!readyToWrite() || !begin()) {
        return wrote(false);
    }
    PoemProgress p = progressOrNew(poem);
    if (!p.schedule.learned) {
        p.learnedIn = place;
    }
    p.heard |= kind == EventKind::Heard;
    p.solved |= kind == EventKind::Solved;
    p.recited |= kind == EventKind::Recited;
    p.won |= kind == EventKind::Won;
    p.schedule = schedule::afterReview(p.schedule, schedule::grade(kind, detail), day);
    bool ok = writeProgress(p);
    if (ok) {
        Reset r{addEvent_};
        bindText(addEvent_, 1, poem.key());
        bindText(addEvent_, 2, collectionName(place));
        sqlite3_bind_int(addEvent_, 3, int(kind));
        sqlite3_bind_int(addEvent_, 4, detail);
        sqlite3_bind_int(addEvent_, 5, day);
        ok = sqlite3_step(addEvent_) == SQLITE_DONE;
    }
    return wrote(commitOrRollBack(ok));
}

bool LearningRecord::setFavourite(const PoemRef& poem, bool on) {
    if (!readyToWrite() || !begin()) {
        return wrote(false);
    }
    PoemProgress p = progressOrNew(poem);
    p.favourite = on;
    return wrote(commitOrRollBack(writeProgress(p)));
}

bool LearningRecord::isFavourite(const PoemRef& poem) {
    auto p = progress(poem);
    return p && p->favourite;
}

std::vector<PoemProgress> LearningRecord::allProgress() {
    std::vector<PoemProgress> out;
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("SELECT ") + kPoemColumns + " FROM poems ORDER BY key";
    if (!db_ || sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        // A key this version cannot read is kept in the record, not shown.
        if (auto poem = PoemRef::fromKey(textColumn(s, 0))) {
            out.push_back(progressFrom(s, *poem));
        }
    }
    sqlite3_finalize(s);
    return out;
}

std::set<int> LearningRecord::wonLevels() {
    std::set<int> levels;
    sqlite3_stmt* s = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "SELECT DISTINCT detail FROM events WHERE kind = ?", -1, &s,
                                  nullptr) == SQLITE_OK) {
        sqlite3_bind_int(s, 1, int(EventKind::Won));
        while (sqlite3_step(s) == SQLITE_ROW) {
            levels.insert(sqlite3_column_int(s, 0));
        }
    }
    sqlite3_finalize(s);
    return levels;
}

std::optional<PoemRef> LearningRecord::storedDailyPoem(int day) {
    std::optional<PoemRef> poem;
    sqlite3_stmt* s = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "SELECT poem FROM daily WHERE day = ?", -1, &s, nullptr) ==
                   SQLITE_OK) {
        sqlite3_bind_int(s, 1, day);
        if (sqlite3_step(s) == SQLITE_ROW) {
            poem = PoemRef::fromKey(textColumn(s, 0));
        }
    }
    sqlite3_finalize(s);
    return poem;
}

PoemRef LearningRecord::dailyPoem(int day, const PoemRef& poem) {
    if (auto stored = storedDailyPoem(day)) {
        return *stored;
    }
    if (!readyToWrite()) {
        wrote(false);
        return poem;
    }
    sqlite3_stmt* s = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO daily(day, poem) VALUES(?, ?)", -1, &s,
                                 nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_int(s, 1, day);
        bindText(s, 2, poem.key());
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    if (!ok) {
        lastWhy_ = whyLastFailed();
    }
    sqlite3_finalize(s);
    wrote(ok);
    return poem;
}

int LearningRecord::eventCount() {
    return singleInt(db_, "SELECT count(*) FROM events", 0);
}
